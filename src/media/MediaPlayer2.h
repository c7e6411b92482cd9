#pragma once
// The player of the recordings: a widget with its own transport (play,
// pause, stop, a position slider and the time) on a libmpv core of its own.
//
// SetFileName opens the file at once (waiting up to about two seconds for it
// to load, so that GetDuration right after it is the recording's length) and
// starts it; playback itself begins when the caller's operation is over. Positions are exact: seeks land on the sample, and the position
// asked for is reported until playback runs from it. mpv's events are handled
// on the user-interface thread: the core's wake-up posts a queued call.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <optional>

#include "media/MediaPlayerInterface.h"

struct mpv_handle;
struct mpv_event;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QSlider;
class QTimer;
class QToolButton;

class CMediaPlayer2 : public QWidget, public IMediaPlayer {
  Q_OBJECT
 public:
  explicit CMediaPlayer2(QWidget* parent = nullptr);
  ~CMediaPlayer2() override;

  void SetFileName(const QByteArray& programPath) override;
  double GetDuration() override;
  double GetCurrentPosition() override;
  void SetCurrentPosition(double seconds) override;
  long GetPlayState() override;
  void SetEnabled(bool on) override;
  void Play() override;
  void Pause() override;
  void Stop() override;

  // The path last given to SetFileName.
  QByteArray GetFileName() const { return programPath_; }
  // True while a file is open and playable.
  bool HasFile() const { return loaded_; }
  // True from a seek until playback runs from its target (the position
  // reported meanwhile is the target).
  bool IsSeeking() const { return seekTarget_.has_value(); }
  // What the widget says under the transport: the time, or why nothing plays.
  QString StatusText() const;

  QToolButton* playButton() const { return play_; }
  QToolButton* pauseButton() const { return pause_; }
  QToolButton* stopButton() const { return stop_; }
  QSlider* positionSlider() const { return slider_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 signals:
  void playStateChanged(long state);
  // The file given to SetFileName cannot be played; message says why.
  void openFailed(const QString& message);

 private:
  static void OnWakeup(void* ctx);
  void processEvents();
  void handleEvent(const mpv_event* e);
  bool ensureCore();
  void stopAndRewind();
  void setState(long state);
  void startSoon();
  void closeFile();
  void fail(const QString& message);
  void atEnd();
  void refreshTransport();
  void arrange();
  void sliderReleased();
  double mpvPosition() const;
  bool positionFollowsSeek(double t) const;

  mpv_handle* mpv_ = nullptr;
  bool coreFailed_ = false;
  std::atomic<bool> wakeupPosted_{false};

  QByteArray programPath_;
  QString displayName_;
  QString message_;             // why the file does not play; empty otherwise
  long long entryId_ = -1;      // mpv's playlist entry of the open file
  bool started_ = false;        // mpv has begun opening that entry
  bool loading_ = false;        // opened, not yet loaded (the wait timed out)
  bool loaded_ = false;
  double duration_ = 0;
  long state_ = mpStopped;
  bool startPending_ = false;  // playing, mpv still paused until startSoon's call runs
  bool startPosted_ = false;

  // The position asked for by the last seek, reported until playback runs
  // from it (mpv reads 0 until the seek is done, and low while paused).
  std::optional<double> seekTarget_;
  bool seekDone_ = false;
  QElapsedTimer seekClock_;

  QToolButton* play_;
  QToolButton* pause_;
  QToolButton* stop_;
  QSlider* slider_;
  QLabel* status_;
  QHBoxLayout* row_;
  QVBoxLayout* column_;
  bool compact_ = false;
  QTimer* refresh_;
};
