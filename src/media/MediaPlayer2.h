#pragma once
// The player control of the pages: a widget with its own transport (play,
// pause, stop, a position slider, the time and the playback speed) that shows
// a player and lets the user drive it. By default it shows a CAudioPlayer of
// its own; a test may show a scripted player instead. The widget follows the
// player through its signals.
//
// The playback speed is one setting of the program: every player widget
// starts at the speed last chosen and follows a change made on any of them.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "media/MediaPlayerInterface.h"

class CAudioPlayer;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;
class QStyle;
class QToolButton;
class QVBoxLayout;

class CMediaPlayer2 : public QWidget {
  Q_OBJECT
 public:
  explicit CMediaPlayer2(QWidget* parent = nullptr);
  ~CMediaPlayer2() override;

  // The player shown and driven: the widget's own, or the one given to
  // UsePlayer.
  IMediaPlayer* player() const;
  // Shows another player (not owned) in place of the widget's own; null
  // returns to the own one.
  void UsePlayer(IMediaPlayer* other);

  // What the widget says under the transport: the time, or why nothing plays.
  QString StatusText() const;
  // The speed as shown, "1.0×".
  QString SpeedText() const;

  QToolButton* playButton() const { return m_play; }
  QToolButton* pauseButton() const { return m_pause; }
  QToolButton* stopButton() const { return m_stop; }
  QToolButton* speedButton() const { return m_speedButton; }
  QSlider* positionSlider() const { return m_slider; }
  QLabel* timeLabel() const { return m_status; }
  // The menu of the speeds (made when first asked for).
  QMenu* speedMenu();

  // The program's playback speed (settings), and changing it for every
  // player widget.
  static double SavedSpeed();
  static void ChangeSpeed(double factor);

 public slots:
  // One step slower or faster (0.1), within 0.5 to 1.5.
  void Slower();
  void Faster();

  // The page zoom: the buttons' icons and the room the layout asks for grow
  // with it (the text grows with the page's font). The widget follows the
  // "pageZoom" property that a zoomed page sets on its controls.
  void SetZoom(double zoom);

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void connectPlayer();
  void refreshTransport();
  void refreshPosition(double seconds);
  void refreshSpeed();
  void arrange();
  void sliderReleased();
  void showSpeedMenu();

  CAudioPlayer* m_own;
  QPointer<IMediaPlayer> m_other;
  QList<QMetaObject::Connection> m_connections;

  QToolButton* m_play;
  QToolButton* m_pause;
  QToolButton* m_stop;
  QToolButton* m_speedButton;
  QMenu* m_speedMenu = nullptr;
  QSlider* m_slider;
  QLabel* m_status;
  QHBoxLayout* m_row;
  QHBoxLayout* m_statusRow;
  QVBoxLayout* m_column;
  int m_layout = 0;  // 0 two lines, 1 one line, 2 two lines with the speed on the first
  double m_zoom = 1.0;
  QSize m_iconSize;                       // the buttons' icon size at zoom 1
  std::unique_ptr<QStyle> m_sliderStyle;  // the slider's style when zoomed
};
