/*
 * Paints shapes as filled rectangles, so the painter's pen plays no part in frames, lines and
 * arrows; only text is drawn with it. Drawing text and measuring wrapped text both translate their
 * flags through QtFlags, which keeps the two on the same layout options. Empty rectangles and
 * empty text paint nothing.
 */
#include "navbar/DrawHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "platform/syscolors.h"

namespace navbar {

QFont DefaultGuiFont() {
  QFont f = QApplication::font();
  f.setPixelSize(12);
  return f;
}

void FillSolidRect(QPainter& p, const Rc& r, const QColor& c) {
  if (r.empty()) return;
  p.fillRect(r.q(), c);
}

void Draw3dRect(QPainter& p, const Rc& r, const QColor& tl, const QColor& br) {
  const int x = r.left, y = r.top, cx = r.width(), cy = r.height();
  if (cx <= 0 || cy <= 0) return;
  // The tl strips stop one pixel short and the br strips are painted last, so a frame one pixel
  // wide or high comes out wholly in br.
  p.fillRect(QRect(x, y, cx - 1, 1), tl);
  p.fillRect(QRect(x, y, 1, cy - 1), tl);
  p.fillRect(QRect(x + cx - 1, y, 1, cy), br);
  p.fillRect(QRect(x, y + cy - 1, cx, 1), br);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  // The start pixel is painted in either direction: from x 5 to 2 the strip begins at 3 and is 3
  // wide, covering 3 to 5. Coinciding points and slanted lines paint nothing.
  if (y1 == y2) {
    if (x2 > x1) p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
    else if (x2 < x1) p.fillRect(QRect(x2 + 1, y1, x1 - x2, 1), c);
  } else if (x1 == x2) {
    if (y2 > y1) p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
    else p.fillRect(QRect(x1, y2 + 1, 1, y1 - y2), c);
  }
}

void DrawScrollArrow(QPainter& p, const Rc& r, bool up, bool pushed) {
  if (r.empty()) return;
  const QColor face = GetSysColor(COLOR_BTNFACE);
  if (pushed) {
    // Flat pushed look: a shadow outline around the face.
    FillSolidRect(p, r, face);
    Draw3dRect(p, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
  } else {
    FillSolidRect(p, r, face);
    Draw3dRect(p, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    Draw3dRect(p, r.inflated(-1, -1), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
  // A solid triangle, about a third of the button wide, centred.
  const int w = r.width(), h = r.height();
  // A 16 by 16 button gives (16 - 4) / 4 = 3, so four rows, 1, 3, 5 and 7 pixels wide, the first 6
  // below the top.
  const int half = std::max(1, (std::min(w, h) - 4) / 4);  // rows of the arrow minus one
  int cx = r.left + (w - 1) / 2;
  int cy = r.top + (h - half) / 2;
  if (pushed) {
    ++cx;
    ++cy;
  }
  const QColor arrow(0, 0, 0);
  for (int k = 0; k <= half; ++k) {
    // k = 0 is the one-pixel tip, which lands on the top row for up and on the bottom row for
    // down.
    const int row = up ? cy + k : cy + half - k;
    p.fillRect(QRect(cx - k, row, 2 * k + 1, 1), arrow);
  }
}

// DT_CENTER wins over DT_RIGHT. DT_VCENTER counts only with DT_SINGLELINE, and DT_WORDBREAK only
// without it.
static int QtFlags(unsigned flags) {
  int f = Qt::TextExpandTabs;
  if (flags & DT_CENTER) f |= Qt::AlignHCenter;
  else if (flags & DT_RIGHT) f |= Qt::AlignRight;
  else f |= Qt::AlignLeft;
  if (flags & DT_SINGLELINE) {
    f |= Qt::TextSingleLine;
    f |= (flags & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
  } else {
    f |= Qt::AlignTop;
    if (flags & DT_WORDBREAK) f |= Qt::TextWordWrap;
  }
  return f;
}

void DrawText(QPainter& p, const Rc& r, const QString& text, unsigned flags) {
  if (text.isEmpty()) return;
  p.drawText(r.q(), QtFlags(flags), text);
}

Rc CalcTextRect(const QFont& font, const Rc& r, const QString& text, unsigned flags) {
  if (text.isEmpty()) return {r.left, r.top, r.left, r.top};
  const QFontMetrics fm(font);
  // DT_SINGLELINE wins over DT_WORDBREAK and measures the whole text as one line, whatever breaks
  // it holds. Without it, a trailing break adds an empty line to the height.
  if ((flags & DT_SINGLELINE) || !(flags & DT_WORDBREAK)) {
    // One line per line break (or one line), as wide as the widest.
    const QStringList lines = (flags & DT_SINGLELINE) ? QStringList{text} : text.split('\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return {r.left, r.top, r.left + w, r.top + fm.height() * int(lines.size())};
  }
  const int width = std::max(r.width(), 1);
  // A word longer than the width is not broken, so the result can be wider than r;
  // CLabelEdit::Grow depends on that to know when to widen.
  const QRect b = fm.boundingRect(QRect(0, 0, width, 1 << 20), QtFlags(flags) & ~Qt::AlignHCenter, text);
  return {r.left, r.top, r.left + b.width(), r.top + b.height()};
}

}  // namespace navbar
