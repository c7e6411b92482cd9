/*
 * Paints the parts of the bar and works out which pixels some of them cover. FolderMeasure gives
 * an ItemLayout its sizes; Items then walks that layout downwards and has ItemAt draw each item.
 * DragMarkBand, PulseAreaOf, HotFolderRegion and HotItemRegion describe the pixels touched by the
 * matching drawing code, so a change to offsets or line widths must be made on both sides. The
 * colours come from the palette, except for the black of folder names and the drag mark.
 */
#include "navbar/NavBarPainter.h"

#include <QPainter>
#include <algorithm>

#include "navbar/DrawHelpers.h"
#include "navbar/ImageList.h"
#include "platform/syscolors.h"

namespace navbar {

// Background and item text are fixed white and black. The others are read from the system at the
// time of the call, so a palette made earlier does not follow later colour changes.
Palette Palette::System() {
  Palette p;
  p.background = QColor(255, 255, 255);
  p.border = GetSysColor(COLOR_BACKGROUND);
  p.itemText = QColor(0, 0, 0);
  p.face = GetSysColor(COLOR_BTNFACE);
  p.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  p.darkShadow = GetSysColor(COLOR_3DDKSHADOW);
  return p;
}

// j must lie below Count(), which is 0 without a folder, because m_folder is used unchecked.
// Without an image list or an image the icon size stays 0 x 0.
ItemSize FolderMeasure::Measure(int j, bool small, int wrapWidth) const {
  const Item& it = m_folder->items[j];
  ItemSize s;
  const CImageList* list = small ? m_small : m_large;
  if (list && it.image >= 0) {
    const QSize is = list->ImageSize(it.image);
    s.iw = is.width();
    s.ih = is.height();
  }
  if (!it.shown.isEmpty()) {
    // These flags match the ones ItemAt draws with; if they differed, labels would not fit the
    // space measured for them.
    const unsigned flags = small ? DT_SINGLELINE : DT_WORDBREAK | DT_CENTER;
    const Rc r = CalcTextRect(m_font, {0, 0, wrapWidth, 0}, it.shown, flags);
    s.tw = r.width();
    s.th = r.height();
  }
  return s;
}

void NavBarPainter::FolderButton(QPainter& p, const Rc& b, const QString& name) const {
  Line(p, b.left, b.top, b.right, b.top, m_pal.border);
  // The top row belongs to the border line, so the frame starts one pixel lower, while the name is
  // centred in the full button.
  const Rc frame{b.left, b.top + 1, b.right, b.bottom};
  Draw3dRect(p, frame, m_pal.highlight, m_pal.border);
  FillSolidRect(p, frame.inflated(-1, -1), m_pal.face);
  p.setPen(QColor(0, 0, 0));
  DrawText(p, b, name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Looks sunken through two nested frames with the dark colour on the top and left. For a 100 x 22
// button the outer frame is 100 x 21, the inner one 98 x 19 and the fill 96 x 17.
void NavBarPainter::FolderPressed(QPainter& p, const Rc& b, const QString& name) const {
  Line(p, b.left + 1, b.top, b.right, b.top, m_pal.border);
  const Rc outer{b.left, b.top + 1, b.right, b.bottom};
  Draw3dRect(p, outer, m_pal.darkShadow, m_pal.highlight);
  const Rc inner = outer.inflated(-1, -1);
  Draw3dRect(p, inner, m_pal.border, m_pal.face);
  FillSolidRect(p, inner.inflated(-1, -1), m_pal.face);
  p.setPen(QColor(0, 0, 0));
  DrawText(p, b, name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Drawn over a finished button. The lines stay within the two bottom rows and two right columns,
// the strip HotFolderRegion returns.
void NavBarPainter::HotFolderLines(QPainter& p, const Rc& b) const {
  Line(p, b.left, b.bottom - 1, b.right - 1, b.bottom - 1, m_pal.darkShadow);
  Line(p, b.right - 1, b.bottom - 1, b.right - 1, b.top, m_pal.darkShadow);
  Line(p, b.left + 1, b.bottom - 2, b.right - 2, b.bottom - 2, m_pal.border);
  Line(p, b.right - 2, b.bottom - 2, b.right - 2, b.top + 1, m_pal.border);
}

void NavBarPainter::HotItemFrame(QPainter& p, const Rc& f, bool pressed) const {
  if (pressed) Draw3dRect(p, f, m_pal.darkShadow, m_pal.face);
  else Draw3dRect(p, f, m_pal.face, m_pal.darkShadow);
}

// t is the item's whole rectangle. Without an image list nothing is drawn, not even the label.
void NavBarPainter::ItemAt(QPainter& p, const ItemLayout& layout, int j, const Rc& t, const Item& it,
                           const CImageList* list, bool marked) const {
  if (!list) return;
  const ItemSize& s = layout.Size(j);
  p.setPen(m_pal.itemText);
  if (layout.Small()) {
    // The icon is centred in the row's height: 16 in a row of 20 starts 2 down. With t.left at 5
    // it covers 7 to 23 and the label starts at 25.
    list->Draw(p, it.image, t.left + 2, t.top + (t.height() - s.ih) / 2);
    if (!it.shown.isEmpty()) {
      DrawText(p, {t.left + 4 + s.iw, t.top, t.left + 4 + s.iw + s.tw, t.top + s.th}, it.shown,
               DT_SINGLELINE);
    }
  } else {
    list->Draw(p, it.image, t.left + (t.width() - s.iw) / 2, t.top);
    DrawText(p, {t.left, t.top + s.ih + 3, t.right, t.bottom}, it.shown, DT_CENTER | DT_WORDBREAK);
  }
  // The frame lies one pixel outside the icon's rectangle and is drawn last, so that icon and
  // label do not cover it.
  if (marked) Draw3dRect(p, layout.IconRectAt(j, t.top).inflated(1, 1), m_pal.darkShadow, m_pal.face);
}

// items must be the list the layout was made for, since j indexes both.
void NavBarPainter::Items(QPainter& p, const ItemLayout& layout, const std::vector<Item>& items,
                          const CImageList* list, const Rc& clip, const QRegion& exclude, int marked) const {
  const Rc& r = layout.Content();
  p.save();
  // This replaces any clip the painter already had; the save and restore around the loop bring it
  // back.
  p.setClipRegion(QRegion(clip.q()) - exclude);
  int top = r.top + kMargin;
  for (int j = std::max(layout.First(), 0); j < layout.Count(); ++j) {
    // An item that starts inside the content but ends below it is still drawn, and the clip cuts
    // it off.
    if (top > r.bottom) break;
    const Rc t = layout.ItemRectAt(j, top);
    ItemAt(p, layout, j, t, items[j], list, j == marked);
    // Carrying the top along saves asking the layout for each position. In the small view an item
    // from 5 to 21 puts the next one at 31.
    top = t.bottom + layout.Spacing();
  }
  p.restore();
}

void NavBarPainter::DragMark(QPainter& p, const ItemLayout& layout, int m) const {
  if (layout.Count() <= 0) return;
  ItemLayout::MarkKind kind;
  const int y = layout.MarkY(m, &kind);
  const Rc r = layout.Content();
  const int L = r.left + 2, X = r.right - 2;
  const QColor black(0, 0, 0);
  Line(p, L, y, X, y, black);
  static const int left[4] = {7, 5, 3, 1};
  static const int right[3] = {6, 4, 2};
  // Draws a shrinking triangle at each end of the line, below it for +1 and above it for -1. With
  // y at 50 and +1, the left one fills rows 51 to 54 and the right one rows 51 to 53.
  auto barbs = [&](int dir) {
    for (int k = 0; k < 4; ++k) p.fillRect(QRect(L, y + dir * (k + 1), left[k], 1), black);
    for (int k = 0; k < 3; ++k) p.fillRect(QRect(X - right[k], y + dir * (k + 1), right[k], 1), black);
  };
  if (kind == ItemLayout::MarkFirst || kind == ItemLayout::MarkBetween) barbs(+1);
  if (kind == ItemLayout::MarkAfterLast || kind == ItemLayout::MarkBetween) barbs(-1);
}

// Covers the line and its barbs, with the bottom exclusive. For y at 50 the rows are 50 to 54 for
// the first position, 46 to 54 between items and 46 to 50 after the last.
Rc NavBarPainter::DragMarkBand(const ItemLayout& layout, int m) {
  if (m < 0 || layout.Count() <= 0) return {};
  ItemLayout::MarkKind kind;
  const int y = layout.MarkY(m, &kind);
  const Rc r = layout.Content();
  switch (kind) {
    case ItemLayout::MarkFirst: return {r.left, y, r.right, y + 5};
    case ItemLayout::MarkBetween: return {r.left, y - 4, r.right, y + 5};
    case ItemLayout::MarkAfterLast: return {r.left, y - 4, r.right, y + 1};
  }
  return {};
}

// Items scrolled off above the first visible one are refused, as are those touching the content's
// edge. *out is left untouched when the result is false.
bool NavBarPainter::PulseAreaOf(const ItemLayout& layout, int selected, PulseArea* out) {
  if (selected < 0 || selected >= layout.Count() || selected < layout.First()) return false;
  const Rc r = layout.Content();
  const Rc t = layout.ItemRect(selected);
  if (!(r.top < t.top && t.bottom < r.bottom)) return false;
  const ItemSize& s = layout.Size(selected);
  if (layout.Small()) {
    // The rest position uses the same sums as ItemAt; otherwise the icon would jump when the pulse
    // starts.
    out->x = t.left + 2;
    out->y = t.top + (t.height() - s.ih) / 2;
    // Leaves room for the shifts of PulseTick, one pixel left or right and one down, and ends
    // where the label begins. A 16 x 16 icon resting at (7, 5) gets the area 6 to 25 by 4 to 23.
    out->area = {t.left + 1, out->y - 1, t.left + 4 + s.iw, out->y + s.ih + 2};
  } else {
    out->x = t.left + (t.width() - s.iw) / 2;
    out->y = t.top;
    out->area = {out->x - 1, t.top - 1, out->x + s.iw + 2, t.top + s.ih + 2};
  }
  return true;
}

void NavBarPainter::PulseIcon(QPainter& p, const PulseArea& a, const CImageList& list, int image, int dx,
                              int dy) const {
  // The fill removes the icon at its previous shift, which would otherwise show beside the new
  // one.
  FillSolidRect(p, a.area, m_pal.background);
  list.Draw(p, image, a.x + dx, a.y + dy);
}

QRegion HotFolderRegion(const Rc& b) {
  QRegion r(QRect(b.left, b.bottom - 2, b.width(), 2));
  r += QRect(b.right - 2, b.top, 2, b.height());
  return r;
}

// Covers just the four one-pixel sides of the frame, so the icon inside is not repainted. The cut
// with the content keeps the region off the folder buttons when an item is partly out of view.
QRegion HotItemRegion(const Rc& iconRect, const Rc& content) {
  const Rc f = iconRect.inflated(1, 1);
  QRegion r(QRect(f.left, f.top, f.width(), 1));
  r += QRect(f.left, f.bottom - 1, f.width(), 1);
  r += QRect(f.left, f.top, 1, f.height());
  r += QRect(f.right - 1, f.top, 1, f.height());
  return r & content.q();
}

}  // namespace navbar
