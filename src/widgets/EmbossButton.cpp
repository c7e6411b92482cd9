/*
 * Paints a button as nothing but its caption. Each paint measures the text in a heavy font at the
 * control's own height, lets EmbossFitHeight scale that height to the button, and measures again
 * to centre the result. The text is then drawn thirteen times: twelve offset copies from
 * EmbossLayers, and the main colour last so that it lies on top.
 */
#include "widgets/EmbossButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "platform/syscolors.h"

std::array<EmbossLayer, 4> EmbossLayers(bool pressed) {
  // Negating d mirrors every offset through the origin: the dark copy at (2, 2) moves to (-2, -2),
  // so the button looks sunken.
  const int d = pressed ? -1 : 1;
  return {{
      {COLOR_3DDKSHADOW, {{{-2 * d, 2 * d}, {2 * d, -2 * d}, {2 * d, 2 * d}}}},
      {COLOR_BTNHIGHLIGHT, {{{d, -2 * d}, {-2 * d, d}, {-2 * d, -2 * d}}}},
      {COLOR_BTNSHADOW, {{{-d, d}, {d, -d}, {d, d}}}},
      {COLOR_3DLIGHT, {{{0, -d}, {-d, 0}, {-d, -d}}}},
  }};
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is formed in 64 bits, since two ints can overflow an int.
  const long long num = static_cast<long long>(a) * b;
  long long q = num / c;
  const long long r = num % c;
  // Round half away from zero.
  if (std::llabs(r) * 2 >= std::llabs(static_cast<long long>(c))) q += ((num < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

int EmbossFitHeight(int height, int W, int H, int cx, int cy) {
  if (height == 0) height = 20;
  if (cx <= 0 || cy <= 0) return height - 1;
  int h;
  // Cross-multiplied comparison of W / cx with H / cy. With height -20, W 94, H 24, cx 50 and cy
  // 30, 2820 > 1200 picks the height ratio: MulDiv gives -16, and the result is -17.
  if (static_cast<long long>(W) * cy > static_cast<long long>(H) * cx) h = MulDiv(height, H, cy);
  else h = MulDiv(height, W, cx);
  return h - 1;
}

CEmbossButton::CEmbossButton(QWidget* parent) : QPushButton(parent) { setFlat(true); }

CEmbossButton::CEmbossButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
}

namespace {
// A font whose height follows the Windows logical-font convention: negative
// is the character (em) height, positive the cell height.
QFont heavyFont(const QFont& base, int height) {
  QFont f = base;
  f.setWeight(QFont::Black);
  // Only the magnitude counts here, so -17 gives 17 pixels; Qt requires a pixel size above zero.
  f.setPixelSize(qMax(1, std::abs(height)));
  return f;
}
}  // namespace

void CEmbossButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QString text = this->text();
  // The control's font as a logical font: its pixel height, negative.
  int height = font().pixelSize() > 0 ? -font().pixelSize() : -QFontMetrics(font()).height();
  if (height == 0) height = 20;
  QFont f1 = heavyFont(font(), height);
  QFontMetrics m1(f1);
  const QRect R = rect();
  const QRect shrunk = R.adjusted(3, 3, -3, -3);
  const int newHeight =
      EmbossFitHeight(height, shrunk.width(), shrunk.height(), m1.horizontalAdvance(text), m1.height());
  QFont f2 = heavyFont(font(), newHeight);
  QFontMetrics m2(f2);
  p.setFont(f2);
  const int cx2 = m2.horizontalAdvance(text), cy2 = m2.height();
  int x = R.left() + (R.width() - cx2) / 2;
  int y = R.top() + (R.height() - cy2) / 2;
  const QColor main = hasFocus() ? QColor(0, 120, 255) : QColor(0, 0, 0);
  x += 2;
  y += 2;
  const bool pressed = isDown();
  const int ascent = m2.ascent();  // TextOut places the top of the cell at y
  for (const EmbossLayer& layer : EmbossLayers(pressed)) {
    p.setPen(GetSysColor(layer.sysColor));
    for (const EmbossOffset& o : layer.offsets) p.drawText(x + o.dx, y + o.dy + ascent, text);
  }
  p.setPen(main);
  p.drawText(x, y + ascent, text);
}
