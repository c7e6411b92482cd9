#include "app/FrameChrome.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/syscolors.h"

ChromeGeometry ComputeChrome(int W, int H, int b, int yM) {
  ChromeGeometry g;
  g.W = W;
  g.H = H;
  g.border = b;
  g.bandEnd = yM;
  g.paint = QRegion(0, 0, W, qMax(0, yM - 2));
  g.paint += QRegion(0, 0, b, H);
  g.paint += QRegion(W - b, 0, b, H);
  g.paint += QRegion(0, H - b, W, b);
  for (int y = 0; y < H; y += 2) g.stripes.push_back(y);
  g.frame = {
      {{2, yM - 3}, {W - 3, yM - 3}}, {{3, yM - 3}, {3, H - 2}}, {{W - 3, yM - 3}, {W - 3, H - 2}},
      {{3, H - 1}, {W - 3, H - 1}},   {{0, 0}, {0, H}},          {{W, 0}, {W, H}},
  };
  g.icon = QPoint(W / 2 - 50, (yM - 16) / 2);
  g.name = QPoint(W / 2 - 20, (yM - 16) / 2);
  return g;
}

void PaintChrome(QPainter& p, const ChromeGeometry& g, const QPixmap& icon) {
  p.save();
  p.setClipRegion(g.paint);
  const int border = GetSystemMetrics(SM_CXBORDER);
  if (border == 1) {
    // One-pixel stripes on every even row over white: a two-row tile filled
    // into each rectangle of the chrome, the same pixels as a line per
    // stripe at a small part of the cost (the window's height in lines,
    // each clipped to the band and the borders).
    static const QPixmap tile = [] {
      QImage t(1, 2, QImage::Format_RGB32);
      t.setPixel(0, 0, kStripeColour);
      t.setPixel(0, 1, qRgb(255, 255, 255));
      return QPixmap::fromImage(t);
    }();
    p.setBrushOrigin(0, 0);
    for (const QRect& r : g.paint) p.fillRect(r, QBrush(tile));
  } else {
    p.fillRect(0, 0, g.W, g.H, Qt::white);
    p.setPen(QPen(QColor(kStripeColour), border));
    for (int y : g.stripes) p.drawLine(0, y, g.W, y);
  }
  p.setPen(QPen(QColor(kFrameColour), 2 * border, Qt::SolidLine, Qt::FlatCap));
  for (const ChromeLine& l : g.frame) p.drawLine(l.from, l.to);
  p.setClipping(false);
  if (!icon.isNull()) p.drawPixmap(QRect(g.icon, QSize(16, 16)), icon);
  p.setPen(Qt::black);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  p.drawText(QRect(g.name, QSize(100, 16)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dravik"));
  p.restore();
}
