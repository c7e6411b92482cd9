#pragma once
// The splash screen: a picture in a borderless, top-most tool window whose
// outline follows the picture (every pixel of a key colour is cut away). It
// fades in, stays for a time, fades out and deletes itself.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <vector>

class WindowTimers;

// The outline of a picture: per row, the maximal runs of pixels whose colour
// is not the key, each as a rectangle one row high (right edge exclusive).
// Runs never continue into the next row. Rows come top to bottom and runs
// left to right, which is the banded order a region is made of.
std::vector<QRect> SplashOutlineRuns(const QImage& picture, QRgb key);
// The union of the runs.
QRegion SplashOutline(const std::vector<QRect>& runs);

// Top-left corner of a picture of size pic: centred on the full-screen area
// with style bit 8, else on the owner's window rectangle with bit 16, else
// (0, 0). Halves are integer divisions that truncate toward zero, so a
// picture wider than the screen starts at a negative x.
QPoint SplashPosition(int style, QSize pic, QSize fullScreen, const QRect& owner);

class CFadeSplash : public QWidget {
  Q_OBJECT
 public:
  enum StyleBit {
    FadeIn = 1,        // 500 ms blend when shown
    FadeOut = 2,       // 200 ms blend when hidden
    DropShadow = 4,    // shadow under the window, where the window system draws one
    CentreScreen = 8,  // centre on the full-screen area
    CentreOwner = 16,  // centre on the owner (when 8 is not set)
    HideOnPress = 32,  // a mouse-button or key press aimed at the splash hides it
  };
  static constexpr int kFadeInMs = 500;
  static constexpr int kFadeOutMs = 200;
  static constexpr int kHideTimer = 0;

  CFadeSplash();
  ~CFadeSplash() override;

  // Records the owner, text (none: empty), display time (0: until hidden) and
  // style, and makes the hidden, zero-sized window. True when it was made.
  bool CreateSplash(QWidget* owner, const QString* text, int timeoutMs, int style);
  // Loads bitmap resource id and places it; with a key colour (none of the
  // three is -1) the window is cut to the picture's outline. False when the
  // bitmap cannot be loaded.
  bool SetPicture(int bitmapId, int red, int green, int blue);
  // The same with a picture already in memory.
  bool SetPicture(const QImage& picture, int red, int green, int blue);
  // Places and shows the window without activating it, fading in with style
  // bit 1, and starts the display timer unless the timeout is 0.
  void ShowSplash();
  // Fades out with style bit 2, hides and destroys the window; the object
  // deletes itself afterwards.
  void HideSplash();

  int timeout() const { return m_timeout; }
  int splashStyle() const { return m_style; }
  QPoint position() const { return m_pos; }
  QSize pictureSize() const { return m_picture.size(); }
  const QRegion& outline() const { return m_region; }
  bool hasKeyColour() const { return m_hasKey; }
  bool timerRunning() const;
  // How long the last fade took, in ms (0 when there was none).
  qint64 lastFadeMs() const { return m_lastFadeMs; }
  void setText(const QString& t) { m_text = t; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  void fade(bool in, int ms);

  QPointer<QWidget> m_owner;
  QImage m_picture;
  QPoint m_pos;
  QRegion m_region;
  bool m_hasKey = false;
  int m_timeout = 2000;
  int m_style = 0;
  QString m_text;
  QRect m_textRect;
  QColor m_textColour = Qt::black;
  int m_textFlags = Qt::AlignCenter | Qt::TextWordWrap;
  QFont m_textFont;
  bool m_created = false;
  bool m_hiding = false;
  qint64 m_lastFadeMs = 0;
  WindowTimers* m_timers;
};
