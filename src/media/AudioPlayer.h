#pragma once
// The player of the recordings on the audio plugin's core: one file at a
// time, opened at once and started by itself (the control's auto-start).
//
// SetFileName waits (bounded) for the file to load, so that GetDuration right
// after it is the recording's length; playback itself begins when the
// caller's operation is over. Positions are exact: seeks land on the sample,
// and the position asked for is reported until playback runs from it. The
// core's events are handled on the user-interface thread (its wake-up posts a
// queued call); the getters only read what those events left.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "media/MediaPlayerInterface.h"

class QTimer;

namespace media {
class IAudioCore;
struct CoreEvent;
}  // namespace media

class CAudioPlayer : public IMediaPlayer {
  Q_OBJECT
 public:
  explicit CAudioPlayer(QObject* parent = nullptr);
  ~CAudioPlayer() override;

  void SetFileName(const QByteArray& programPath) override;
  QByteArray GetFileName() const override { return m_programPath; }
  bool HasFile() const override { return m_loaded; }
  double GetDuration() const override { return m_duration; }
  double GetCurrentPosition() const override;
  void SetCurrentPosition(double seconds) override;
  long GetPlayState() const override { return m_state; }
  void SetEnabled(bool on) override;
  bool IsEnabled() const override { return m_enabled; }
  void Play() override;
  void Pause() override;
  void Stop() override;
  void SetSpeed(double factor) override;
  double GetSpeed() const override { return m_speed; }
  QString ErrorText() const override { return m_message; }
  QString DisplayName() const override { return m_displayName; }
  // One core (each holds 11 to 16 MiB of libmpv's) serves every player of
  // the process, since one recording plays at a time: a player that needs it
  // takes it from the one holding it, which stops if it was playing and
  // keeps its file, length and position, and opens the file again there,
  // without a signal, when it next needs the core (play, seek, stop).
  bool HasCore() const { return m_core != nullptr; }

  // How long the last SetFileName waited for its file, in milliseconds.
  double LastOpenMs() const { return m_lastOpenMs; }
  // When playback last began to run from a seek's target: the later of the
  // core's report that the seek is done and the end of the pause it was
  // made in. For measuring how late a loop restarts.
  std::chrono::steady_clock::time_point LastRunFromTarget() const { return m_lastRunFromTarget; }

 private:
  static void onWakeup(void* ctx);
  void drainEvents();
  void handleEvent(const media::CoreEvent& e);
  bool ensureCore();
  bool reacquireCore();
  std::unique_ptr<media::IAudioCore> yieldCore();
  bool restartSameFile(const QByteArray& programPath);
  void stopAndRewind();
  void pauseCore(bool on);
  void seekCore(double seconds);
  bool restartIsTheSeeks() const;
  void setState(long state);
  void setDuration(double seconds);
  void startSoon();
  void closeFile();
  void fail(const QString& message);
  void tick();
  void settleSeek();
  double corePosition() const;
  bool positionFollowsSeek(double t) const;

  std::unique_ptr<media::IAudioCore> m_core;
  bool m_coreFailed = false;
  // The position of the open file while another player has the core.
  std::optional<double> m_releasedAt;
  std::atomic<bool> m_wakeupPosted{false};

  QByteArray m_programPath;
  QString m_displayName;
  QString m_message;         // why the file does not play; empty otherwise
  long long m_entryId = -1;  // the core's playlist entry of the open file
  bool m_started = false;    // the core has begun opening that entry
  bool m_loading = false;    // opened, not yet loaded (the wait timed out)
  bool m_loaded = false;
  double m_duration = 0;
  long m_state = mpStopped;
  double m_speed = 1.0;
  bool m_enabled = true;
  bool m_startPending = false;  // playing, the core still paused until startSoon's call runs
  bool m_startPosted = false;
  bool m_rewindPending = false;  // stopped at 0; the core's seek there is still to be made
  double m_lastOpenMs = 0;
  qint64 m_fileSize = -1;  // the open file as it was on disk when loaded
  qint64 m_fileTime = 0;   // its modification time, in nanoseconds

  // The position asked for by the last seek, reported until playback runs
  // from it (the core reads 0 until the seek is done, and low while paused).
  std::optional<double> m_seekTarget;
  bool m_seekDone = false;
  QElapsedTimer m_seekClock;
  bool m_coreRunning = false;  // the core was last told to play, not to pause
  bool m_awaitingRun = false;  // a seek was made; playback has not yet run from it
  // The serial of the last seek sent to the core until the core reports it
  // taken (0: none waiting), and whether the core has yet to begin it: a
  // restart reported before that is the file start's or an earlier seek's.
  std::int64_t m_seekInCore = 0;
  bool m_seekStarting = false;
  // Playing, with the core kept paused until the seek's restart is reported:
  // lifted earlier, the pause would first play what the core had buffered
  // before the seek (after a fresh load, the recording's first moments).
  bool m_runAfterSeek = false;
  QTimer* m_seekWait;  // ends the wait for a seek whose restart never comes
  std::chrono::steady_clock::time_point m_lastRunFromTarget;

  QTimer* m_tick;  // positionChanged while playing
};
