// The splash picture, bitmap 157: 565 x 403 pixels, everything outside the
// outline in the key colour magenta RGB(255,0,255) so that the splash window
// is cut to the picture's shape. The picture is drawn on its own, without
// the key, and then cut along the outline pixel by pixel: no pixel of the
// picture is ever blended with the key, so its edge has no magenta specks.
#include "splash_art.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

constexpr int W = 565, H = 403;

// The outline: a card with rounded corners and a wavy lower edge, a round
// badge standing out above its left part and a tab on the right.
QPainterPath Outline() {
  QPainterPath card;
  card.moveTo(40, 70);
  card.lineTo(W - 60, 70);
  card.quadTo(W - 20, 70, W - 20, 110);
  card.lineTo(W - 20, H - 80);
  for (int x = W - 20; x >= 20; x -= 4) {
    const double y = H - 70 + 18 * std::sin((W - 20 - x) / 45.0);
    card.lineTo(x, y);
  }
  card.lineTo(20, 110);
  card.quadTo(20, 70, 60, 70);
  card.closeSubpath();
  QPainterPath badge;
  badge.addEllipse(QPointF(118, 78), 74, 74);
  QPainterPath tab;
  tab.addRoundedRect(QRectF(W - 190, 30, 150, 60), 18, 18);
  return card.united(badge).united(tab);
}

// Everything inside the outline, drawn over the whole image.
void PaintPicture(QImage& img) {
  QPainter p(&img);
  QLinearGradient bg(0, 30, 0, H);
  bg.setColorAt(0, QColor(24, 74, 150));
  bg.setColorAt(1, QColor(8, 30, 72));
  p.fillRect(img.rect(), bg);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Ruled lines like an exercise book.
  p.setPen(QPen(QColor(255, 255, 255, 22), 1));
  for (int y = 96; y < H; y += 16) p.drawLine(0, y, W, y);
  // A soft light behind the title.
  QRadialGradient glow(QPointF(330, 190), 260);
  glow.setColorAt(0, QColor(120, 190, 255, 90));
  glow.setColorAt(1, QColor(120, 190, 255, 0));
  p.fillRect(img.rect(), glow);

  // The badge: an open book.
  p.setPen(Qt::NoPen);
  QRadialGradient gold(QPointF(100, 60), 90);
  gold.setColorAt(0, QColor(255, 220, 120));
  gold.setColorAt(1, QColor(226, 150, 30));
  p.setBrush(gold);
  p.drawEllipse(QPointF(118, 78), 68, 68);
  p.setBrush(QColor(255, 255, 250));
  QPainterPath left, right;
  left.moveTo(118, 62);
  left.cubicTo(100, 50, 78, 50, 66, 56);
  left.lineTo(66, 108);
  left.cubicTo(80, 102, 100, 102, 118, 114);
  left.closeSubpath();
  right.moveTo(118, 62);
  right.cubicTo(136, 50, 158, 50, 170, 56);
  right.lineTo(170, 108);
  right.cubicTo(156, 102, 136, 102, 118, 114);
  right.closeSubpath();
  p.drawPath(left);
  p.drawPath(right);
  p.setPen(QPen(QColor(150, 100, 30), 2));
  for (int i = 0; i < 4; ++i) {
    p.drawLine(76, 68 + i * 10, 108, 70 + i * 10);
    p.drawLine(128, 70 + i * 10, 160, 68 + i * 10);
  }
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 15, QFont::Bold));
  p.setPen(QColor(120, 60, 0));
  p.drawText(QRectF(50, 118, 136, 24), Qt::AlignCenter, QStringLiteral("CET-4"));

  // The tab: the edition.
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
  p.setPen(QColor(255, 230, 160));
  p.drawText(QRectF(W - 190, 36, 150, 30), Qt::AlignCenter, QStringLiteral("Band 4"));

  // Title and subtitle.
  QFont title(QStringLiteral("DejaVu Serif"), 60, QFont::Bold);
  title.setLetterSpacing(QFont::PercentageSpacing, 104);
  p.setFont(title);
  p.setPen(QColor(0, 0, 0, 110));
  p.drawText(QRectF(188, 128, 330, 110), Qt::AlignCenter, QStringLiteral("Dravik"));
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRectF(185, 124, 330, 110), Qt::AlignCenter, QStringLiteral("Dravik"));
  QFont sub;
  sub.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  sub.setPixelSize(30);
  p.setFont(sub);
  p.setPen(QColor(255, 214, 110));
  p.drawText(QRectF(60, 240, 480, 44), Qt::AlignCenter, QString::fromUtf8("大学英语四级学习系统"));
  sub.setPixelSize(17);
  p.setFont(sub);
  p.setPen(QColor(200, 225, 255));
  p.drawText(QRectF(60, 286, 480, 28), Qt::AlignCenter,
             QString::fromUtf8("听力 · 词汇 · 语法 · 阅读 · 完形 · 作文 · 真题"));
  p.setPen(QPen(QColor(255, 214, 110), 2));
  p.drawLine(160, 240, 440, 240);
}

}  // namespace

QImage SplashPicture() {
  QImage picture(W, H, QImage::Format_RGB32);
  PaintPicture(picture);
  // The outline as whole pixels: a pixel is the picture's when its centre
  // lies in the outline, else the key's.
  QImage inside(W, H, QImage::Format_Grayscale8);
  inside.fill(0);
  {
    QPainter p(&inside);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(Outline(), Qt::white);
  }
  QImage img(W, H, QImage::Format_RGB32);
  const QRgb key = qRgb(255, 0, 255);
  for (int y = 0; y < H; ++y) {
    const uchar* in = inside.constScanLine(y);
    const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < W; ++x) to[x] = in[x] ? from[x] : key;
  }
  return img;
}
