#include "navbar/NavBarGeometry.h"

#include <algorithm>

#include "navbar/NavBarTypes.h"

namespace navbar {

Rc FolderButtonRect(const Rc& c, int n, int s, int i) {
  const int h = kFolderHeight;
  if (i <= s) {
    const int top = c.top + i * h - 1;
    return {c.left, top, c.right, top + h};
  }
  const int bottom = c.bottom - (n - i - 1) * h;
  return {c.left, bottom - h, c.right, bottom};
}

Rc ContentRect(const Rc& c, int n, int s) {
  if (n <= 0) return c;
  const int h = kFolderHeight;
  return {c.left, c.top + (s + 1) * h - 1, c.right, c.bottom - (n - s - 1) * h};
}

ItemLayout::ItemLayout(const Rc& content, bool small, int firstVisible, const ItemMeasure& measure)
    : content_(content), small_(small), first_(firstVisible), count_(measure.Count()), measure_(measure) {
  sizes_.resize(std::max(count_, 0));
  known_.assign(std::max(count_, 0), 0);
}

const ItemSize& ItemLayout::Size(int j) const {
  static const ItemSize none;
  if (j < 0 || j >= count_) return none;
  if (!known_[j]) {
    sizes_[j] = measure_.Measure(j, small_, content_.width());
    known_[j] = 1;
  }
  return sizes_[j];
}

int ItemLayout::WholeWidth(int j) const {
  const ItemSize& s = Size(j);
  return small_ ? s.iw + kSmallIconGap + s.tw : std::max(s.iw, s.tw);
}

int ItemLayout::WholeHeight(int j) const {
  const ItemSize& s = Size(j);
  return small_ ? std::max(s.ih, s.th) : s.ih + kLargeIconGap + s.th + kLargeSpacing;
}

int ItemLayout::ItemTop(int j) const {
  // Y(j) - O + 5, with O the offset of the first visible item: only the items
  // between the first visible one and j count.
  int y = content_.top + kMargin;
  const int sp = Spacing();
  if (j >= first_) {
    for (int k = first_; k < j; ++k) y += WholeHeight(k) + sp;
  } else {
    for (int k = j; k < first_; ++k) y -= WholeHeight(k) + sp;
  }
  return y;
}

Rc ItemLayout::ItemRectAt(int j, int top) const {
  const int bottom = top + WholeHeight(j);
  if (small_) {
    const int left = content_.left + kMargin;
    return {left, top, left + WholeWidth(j), bottom};
  }
  return {content_.left, top, content_.right, bottom};
}

Rc ItemLayout::IconRectAt(int j, int top) const {
  const ItemSize& s = Size(j);
  if (small_) {
    const int left = content_.left + 7;
    return {left, top, left + s.iw, top + s.ih};
  }
  const int left = content_.left + (content_.width() - s.iw) / 2;
  return {left, top, left + s.iw, top + s.ih + 1};
}

Rc ItemLayout::LabelRectAt(int j, int top) const {
  const ItemSize& s = Size(j);
  if (small_) {
    const int left = content_.left + 7;
    const int t = top + 5;
    return {left, t, left + WholeWidth(j), t + WholeHeight(j)};
  }
  const int w = std::max(s.iw, s.tw);
  const int left = content_.left + (content_.width() - w) / 2;
  const int t = top + s.ih + 4;
  return {left, t, left + w, t + s.th};
}

int ItemLayout::LastVisible() const {
  int last = first_ - 1;
  int top = content_.top + kMargin;
  for (int j = std::max(first_, 0); j < count_; ++j) {
    const int bottom = top + WholeHeight(j);
    if (bottom > content_.bottom) break;
    last = j;
    top = bottom + Spacing();
  }
  return last;
}

ScrollButtons ItemLayout::Buttons(int d) const {
  ScrollButtons b;
  const int left = content_.right - d - kMargin;
  b.up = {left, content_.top + kMargin, left + d, content_.top + kMargin + d};
  b.down = {left, content_.bottom - d - kMargin, left + d, content_.bottom - kMargin};
  b.upShown = first_ > 0;
  b.downShown = LastVisible() < count_ - 1;
  return b;
}

bool ItemLayout::CanScrollDown() const {
  if (count_ <= 0) return false;
  return ItemRect(count_ - 1).bottom > content_.bottom;
}

int ItemLayout::MarkY(int m, MarkKind* kind) const {
  if (m <= 0) {
    *kind = MarkFirst;
    return ItemRect(0).top - 2;
  }
  if (m < count_) {
    *kind = MarkBetween;
    return ItemRect(m).top - (small_ ? 5 : 13);
  }
  *kind = MarkAfterLast;
  return ItemRect(count_ - 1).bottom + 6;
}

bool ItemLayout::BelowLastItem(int y) const {
  if (count_ <= 0) return false;
  return y >= ItemRect(count_ - 1).bottom && y < content_.bottom;
}

Hit HitTest(int x, int y, const Rc& client, int n, int s, const ItemLayout& items, const ScrollButtons& last) {
  if (last.upShown && last.up.contains(x, y)) return {NBHT_UPARROW, -1};
  if (last.downShown && last.down.contains(x, y)) return {NBHT_DOWNARROW, -1};
  for (int i = 0; i < n; ++i) {
    if (FolderButtonRect(client, n, s, i).contains(x, y)) return {NBHT_FOLDER, i};
  }
  const Rc& r = items.Content();
  // Only what shows in the content can be hit: a point below it (possible
  // while the mouse is held) names no item, even one laid out there.
  if (!r.contains(x, y)) return {NBHT_NOWHERE, -1};
  const int sp = items.Spacing();
  int top = r.top + kMargin;
  for (int j = std::max(items.First(), 0); j < items.Count(); ++j) {
    const int h = items.WholeHeight(j);
    if (items.Small()) {
      if (items.ItemRectAt(j, top).contains(x, y)) return {NBHT_ITEM, j};
    } else {
      // The label's top moved up by 3 lets the gap between icon and label count.
      Rc label = items.LabelRectAt(j, top);
      label.top -= 3;
      if (items.IconRectAt(j, top).contains(x, y) || label.contains(x, y)) return {NBHT_ITEM, j};
    }
    if (top > r.bottom) break;
    top += h + sp;
  }
  return {NBHT_NOWHERE, -1};
}

}  // namespace navbar
