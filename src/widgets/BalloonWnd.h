#pragma once
// Balloon messages: a short text in a speech-balloon-shaped popup that points
// at a place on the screen, shows a stop icon, stays on top without taking the
// focus and closes by itself after a few seconds (or at a click, or when the
// program is left). Only one balloon exists at a time.
#include <QByteArray>
#include <QFont>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QWidget>

class WindowTimers;

// The balloon's outer rectangle on the screen for a text of textBytes bytes.
// The text is textBytes * charWidth wide; when that is wider than the
// reference width the balloon takes the reference width and grows one line
// height for each reference width the text needs beyond the first. The body
// always has room for six line heights (text, margins and the tail).
struct BalloonExtent {
  QRect rect;      // left, top, right, bottom as requested (right/bottom exclusive)
  int extraLines;  // n: whole reference widths beyond the first
};
BalloonExtent ComputeBalloonExtent(int x, int y, int refWidth, int charWidth, int lineHeight,
                                   qint64 textBytes, bool above);

// The parts of the balloon's outline inside a client area of W x H pixels.
struct BalloonShape {
  QRect body;      // rectangle with elliptic corners (right and bottom exclusive)
  QSize corner;    // size of the corner ellipse
  QPolygon tail;   // triangle, filled odd-even
  QRect textArea;  // where the message goes (right and bottom exclusive)
};
BalloonShape ComputeBalloonShape(int w, int h, bool above);

// The outline as a region: the rounded body united with the tail.
QRegion BalloonRegion(const BalloonShape& shape);

// The rounded rectangle alone, as the window system's round-rectangle region
// makes it (right and bottom edges excluded).
QRegion RoundRectRegion(const QRect& r, QSize corner);

class CBalloonWnd : public QWidget {
  Q_OBJECT
 public:
  // Id and meaning of the one window timer: the display time.
  static constexpr int kCloseTimer = 500;

  // True from the moment a balloon is being made until its window is gone.
  static bool IsShown();
  // The balloon on screen, if any.
  static CBalloonWnd* Current();

  const QByteArray& text() const { return m_text; }
  bool above() const { return m_above; }
  const BalloonShape& shape() const { return m_shape; }
  // Where the message is drawn and whether it wraps (after the last paint).
  QRect textDrawRect() const { return m_textDrawRect; }
  bool textWrapped() const { return m_wrapped; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  friend CBalloonWnd* ShowBalloon(int, int, const QRect&, int, int, const QByteArray&, const QFont&, int,
                                  bool);
  CBalloonWnd(const QByteArray& text, const QFont& font, bool above);
  ~CBalloonWnd() override;
  // Closes the balloon once: only while its display timer still runs.
  void closeOnce();
  void onApplicationState(Qt::ApplicationState state);

  QByteArray m_text;
  QFont m_font;
  bool m_above;
  BalloonShape m_shape;
  QRect m_textDrawRect;
  bool m_wrapped = false;
  WindowTimers* m_timers;
};

// Shows text in a balloon pointing at screen point (x, y): above the point
// (tail at the bottom) or below it. The reference rectangle's width is the
// widest the balloon may be; charWidth and lineHeight size it; font draws the
// text; the balloon closes after seconds. Returns the balloon, or nothing when
// a balloon is already shown (the request is dropped).
CBalloonWnd* ShowBalloon(int x, int y, const QRect& reference, int charWidth, int lineHeight,
                         const QByteArray& text, const QFont& font, int seconds, bool above);
