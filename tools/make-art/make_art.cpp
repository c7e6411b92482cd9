// Draws the program's own pictures as PNG files: the navigation icons
// (bitmaps 134 and 135), the tab images (147), the splash picture (157) and
// the program icons (128, 177). Simple shapes in the colours of the modules.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "splash_art.h"

namespace {

const QColor kModule[] = {QColor(220, 80, 60),  QColor(40, 120, 200), QColor(60, 160, 80),
                          QColor(200, 150, 30), QColor(140, 80, 180), QColor(30, 150, 160),
                          QColor(120, 120, 40), QColor(200, 60, 140)};

// A lesson page with lines of text (tree entries), in a square of side s.
void lessonPage(QPainter& p, int s) {
  const int u = qMax(1, s / 16);
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(40, 80, 160), u));
  p.drawRect(3 * u, u, 10 * u, 13 * u);
  for (int k = 0; k < 4; ++k) p.drawLine(5 * u, 4 * u + k * 3 * u, 11 * u, 4 * u + k * 3 * u);
}

// A closed folder (tree roots), in a square of side s.
void closedFolder(QPainter& p, int s) {
  const int u = qMax(1, s / 16);
  p.setPen(QPen(QColor(120, 90, 20), u));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(u, 4 * u, 13 * u, 9 * u);
  p.drawRect(u, 2 * u, 5 * u, 2 * u);
}

// One symbol in a square of side s at (x, y).
void symbol(QPainter& p, int kind, int x, int y, int s, const QColor& c) {
  p.save();
  p.translate(x, y);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int m = s / 8;
  QPen pen(c.darker(160), s >= 32 ? 2 : 1);
  p.setPen(pen);
  p.setBrush(c);
  switch (kind) {
    case 0: {  // a book
      p.drawRect(m, m * 2, s / 2 - m, s - 4 * m);
      p.drawRect(s / 2, m * 2, s / 2 - m - 1, s - 4 * m);
      p.setPen(QPen(Qt::white, 1));
      for (int k = 1; k < 4; ++k) p.drawLine(m * 2, m * 2 + k * s / 6, s / 2 - m, m * 2 + k * s / 6);
      break;
    }
    case 1: {  // headphones
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(c.darker(150), qMax(2, s / 10)));
      p.drawArc(m * 2, m * 2, s - 4 * m, s - 3 * m, 0, 180 * 16);
      p.setPen(pen);
      p.setBrush(c);
      p.drawRect(m, s / 2, s / 5, s / 3);
      p.drawRect(s - m - s / 5 - 1, s / 2, s / 5, s / 3);
      break;
    }
    case 2: {  // a word card
      p.drawRect(m, m * 2, s - 2 * m - 1, s - 4 * m);
      p.setPen(QPen(Qt::white, 1));
      p.drawLine(m * 2, s / 2, s - m * 2, s / 2);
      p.drawLine(m * 2, s / 2 - s / 6, s / 2, s / 2 - s / 6);
      break;
    }
    case 3: {  // a check box of choices
      p.drawRect(m, m, s - 2 * m - 1, s - 2 * m - 1);
      p.setPen(QPen(Qt::white, qMax(1, s / 12)));
      p.drawLine(m * 2, s / 2, s / 2 - m, s - m * 3);
      p.drawLine(s / 2 - m, s - m * 3, s - m * 2, m * 2);
      break;
    }
    case 4: {  // a pen
      QPainterPath path;
      path.moveTo(m, s - m);
      path.lineTo(m * 2, s - m * 3);
      path.lineTo(s - m * 3, m);
      path.lineTo(s - m, m * 3);
      path.lineTo(m * 3, s - m * 2);
      path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case 5: {  // a puzzle of blanks
      p.drawRect(m, m, s / 2 - m, s / 2 - m);
      p.drawRect(s / 2 + 1, s / 2 + 1, s / 2 - m - 2, s / 2 - m - 2);
      p.setBrush(Qt::white);
      p.drawRect(s / 2 + 1, m, s / 2 - m - 2, s / 2 - m);
      p.drawRect(m, s / 2 + 1, s / 2 - m, s / 2 - m - 2);
      break;
    }
    case 6: {  // an open page
      p.setBrush(Qt::white);
      p.drawRect(m * 2, m, s - 4 * m, s - 2 * m - 1);
      p.setPen(QPen(c, 1));
      for (int k = 1; k < 5; ++k) p.drawLine(m * 3, m + k * s / 6, s - m * 3, m + k * s / 6);
      break;
    }
    case 7: {  // an exam paper with a star
      p.setBrush(Qt::white);
      p.drawRect(m * 2, m, s - 4 * m, s - 2 * m - 1);
      p.setBrush(c);
      p.drawEllipse(QPoint(s / 2, s / 2), s / 5, s / 5);
      break;
    }
    case 8: lessonPage(p, s); break;
    default: closedFolder(p, s); break;
  }
  p.restore();
}

// Kinds 0 to 7 as a strip of `count` cells in the module colours (the tab images).
QImage strip(int cell, int count, int width, QColor mask) {
  QImage img(width, cell, QImage::Format_RGB32);
  img.fill(mask);
  QPainter p(&img);
  for (int i = 0; i < count; ++i) symbol(p, i, i * cell, 0, cell, kModule[i]);
  return img;
}

// The navigation pictures by image index, the same in both sizes: 0 a
// closed folder (tree roots), 1 a lesson page (tree entries), then the
// module symbols. The large list holds the first seven, the small one all.
constexpr int kNavKinds[12] = {9, 8, 2, 3, 4, 5, 6, 7, 0, 1, 5, 4};

QImage navStrip(int cell, int count, int width, QColor mask) {
  QImage img(width, cell, QImage::Format_RGB32);
  img.fill(mask);
  QPainter p(&img);
  for (int i = 0; i < count; ++i) symbol(p, kNavKinds[i], i * cell, 0, cell, kModule[i % 8]);
  return img;
}

// The program icon: a white D on a teal rounded square, drawn on a 64-unit
// grid (res/icons/dravik.svg holds the same shapes) and scaled to s pixels.
QImage programIcon(int s) {
  QImage img(s, s, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(s / 64.0, s / 64.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x21, 0x78, 0x78));
  p.drawRoundedRect(QRectF(1, 1, 62, 62), 10.5, 10.5);
  QPainterPath d;
  d.setFillRule(Qt::OddEvenFill);
  d.moveTo(19, 13);
  d.lineTo(32, 13);
  d.arcTo(QRectF(13, 13, 38, 38), 90, -180);
  d.lineTo(19, 51);
  d.closeSubpath();
  d.moveTo(27.5, 21);
  d.lineTo(32, 21);
  d.arcTo(QRectF(21, 21, 22, 22), 90, -180);
  d.lineTo(27.5, 43);
  d.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(d);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  bool ok = true;
  ok &= navStrip(32, 7, 227, QColor(128, 128, 128)).save(out + "/bmp_134.png");
  ok &= navStrip(16, 12, 192, QColor(0, 128, 128)).save(out + "/bmp_135.png");
  ok &= strip(16, 5, 80, QColor(0, 255, 255)).save(out + "/bmp_147.png");
  ok &= SplashPicture().save(out + "/splash_157.png");
  ok &= programIcon(32).save(out + "/icon_128.png");
  ok &= programIcon(16).save(out + "/icon_177.png");
  // The installed icons, one per size of the icon theme, beside res/images/.
  if (argc > 2) {
    const QString icons = QString::fromLocal8Bit(argv[2]);
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256}) {
      ok &= programIcon(s).save(QStringLiteral("%1/dravik_%2.png").arg(icons).arg(s));
    }
  }
  std::puts(ok ? "written" : "failed");
  return ok ? 0 : 1;
}
