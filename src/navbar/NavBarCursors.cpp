/*
 * Paints the bar's cursors with QPainter. Each shape is drawn on a transparent 32 by 32 canvas,
 * the painter is ended, and the image becomes a QCursor. Hot spots are canvas pixels, so moving a
 * drawing means moving its hot spot too.
 */
#include "navbar/NavBarCursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace navbar {

namespace {

QCursor MakeCursor(const QImage& img, int hx, int hy) { return QCursor(QPixmap::fromImage(img), hx, hy); }

QImage CursorCanvas() {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  // A QImage created from a size holds undefined pixels until filled.
  img.fill(Qt::transparent);
  return img;
}

}  // namespace

// A pointing hand, the fingertip at the hot spot (6, 0).
QCursor HandCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  path.moveTo(5, 1);
  // The tip spans x 5 to 7 on row 0; its middle is the hot spot's x of 6.
  path.lineTo(5, 0);
  path.lineTo(7, 0);
  path.lineTo(8, 1);
  path.lineTo(8, 7);
  path.lineTo(10, 6);
  path.lineTo(11, 7);
  path.lineTo(11, 8);
  path.lineTo(13, 7);
  path.lineTo(14, 8);
  path.lineTo(14, 9);
  path.lineTo(16, 8);
  path.lineTo(17, 9);
  path.lineTo(17, 16);
  path.lineTo(15, 20);
  path.lineTo(15, 22);
  path.lineTo(6, 22);
  path.lineTo(6, 20);
  path.lineTo(1, 14);
  path.lineTo(1, 12);
  path.lineTo(2, 11);
  path.lineTo(4, 12);
  path.lineTo(4, 1);
  path.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.end();
  return MakeCursor(img, 6, 0);
}

// (x, y) is the arrow's tip; from (11, 8) the shape reaches (22, 26), inside the canvas.
static QPainterPath ArrowPath(int x, int y) {
  QPainterPath a;
  a.moveTo(x, y);
  a.lineTo(x, y + 16);
  a.lineTo(x + 4, y + 12);
  a.lineTo(x + 7, y + 18);
  a.lineTo(x + 9, y + 17);
  a.lineTo(x + 6, y + 11);
  a.lineTo(x + 11, y + 11);
  a.closeSubpath();
  return a;
}

// An arrow with a plus sign and a small dotted rectangle; hot spot (11, 8).
QCursor DragCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(ArrowPath(11, 8));
  QPen dots(Qt::black, 1, Qt::DotLine);
  p.setPen(dots);
  p.setBrush(Qt::NoBrush);
  p.drawRect(18, 20, 9, 7);
  // Back to a solid pen, or the box and its plus would come out dotted.
  p.setPen(QPen(Qt::black, 1));
  p.fillRect(QRect(21, 12, 7, 7), Qt::white);
  p.drawRect(21, 12, 7, 7);
  p.drawLine(22, 15, 27, 15);
  p.drawLine(24, 13, 24, 17);
  p.end();
  return MakeCursor(img, 11, 8);
}

// A circle with a bar across it; hot spot (17, 15).
QCursor NoDropCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(17, 15), 9, 9);
  p.drawLine(QPointF(11, 9), QPointF(23, 21));
  // The thinner white stroke over the black one leaves a black rim of (4 - 1.5) / 2 = 1.25 on
  // either side.
  p.setPen(QPen(Qt::white, 1.5));
  p.drawEllipse(QPointF(17, 15), 9, 9);
  p.drawLine(QPointF(11, 9), QPointF(23, 21));
  p.end();
  return MakeCursor(img, 17, 15);
}

}  // namespace navbar
