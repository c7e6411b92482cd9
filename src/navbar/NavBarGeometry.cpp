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
    : m_content(content),
      m_small(small),
      m_first(firstVisible),
      m_count(measure.Count()),
      m_measure(measure) {}

const ItemSize& ItemLayout::Size(int j) const {
  static const ItemSize none;
  if (j < 0 || j >= m_count) return none;
  auto it = m_sizes.find(j);
  if (it == m_sizes.end()) it = m_sizes.emplace(j, m_measure.Measure(j, m_small, m_content.width())).first;
  return it->second;
}

int ItemLayout::WholeWidth(int j) const {
  const ItemSize& s = Size(j);
  return m_small ? s.iw + kSmallIconGap + s.tw : std::max(s.iw, s.tw);
}

int ItemLayout::WholeHeight(int j) const {
  const ItemSize& s = Size(j);
  return m_small ? std::max(s.ih, s.th) : s.ih + kLargeIconGap + s.th + kLargeSpacing;
}

int ItemLayout::ItemTop(int j) const {
  // Y(j) - O + 5, with O the offset of the first visible item: only the items
  // between the first visible one and j count.
  int y = m_content.top + kMargin;
  const int sp = Spacing();
  if (j >= m_first) {
    for (int k = m_first; k < j; ++k) y += WholeHeight(k) + sp;
  } else {
    for (int k = j; k < m_first; ++k) y -= WholeHeight(k) + sp;
  }
  return y;
}

Rc ItemLayout::ItemRectAt(int j, int top) const {
  const int bottom = top + WholeHeight(j);
  if (m_small) {
    const int left = m_content.left + kMargin;
    return {left, top, left + WholeWidth(j), bottom};
  }
  return {m_content.left, top, m_content.right, bottom};
}

Rc ItemLayout::IconRectAt(int j, int top) const {
  const ItemSize& s = Size(j);
  if (m_small) {
    const int left = m_content.left + 7;
    return {left, top, left + s.iw, top + s.ih};
  }
  const int left = m_content.left + (m_content.width() - s.iw) / 2;
  return {left, top, left + s.iw, top + s.ih + 1};
}

Rc ItemLayout::LabelRectAt(int j, int top) const {
  const ItemSize& s = Size(j);
  if (m_small) {
    const int left = m_content.left + 7;
    const int t = top + 5;
    return {left, t, left + WholeWidth(j), t + WholeHeight(j)};
  }
  const int w = std::max(s.iw, s.tw);
  const int left = m_content.left + (m_content.width() - w) / 2;
  const int t = top + s.ih + 4;
  return {left, t, left + w, t + s.th};
}

int ItemLayout::LastVisible() const {
  int last = m_first - 1;
  int top = m_content.top + kMargin;
  for (int j = std::max(m_first, 0); j < m_count; ++j) {
    const int bottom = top + WholeHeight(j);
    if (bottom > m_content.bottom) break;
    last = j;
    top = bottom + Spacing();
  }
  return last;
}

ScrollButtons ItemLayout::Buttons(int d) const {
  ScrollButtons b;
  const int left = m_content.right - d - kMargin;
  b.up = {left, m_content.top + kMargin, left + d, m_content.top + kMargin + d};
  b.down = {left, m_content.bottom - d - kMargin, left + d, m_content.bottom - kMargin};
  b.upShown = m_first > 0;
  b.downShown = LastVisible() < m_count - 1;
  return b;
}

bool ItemLayout::CanScrollDown() const {
  if (m_count <= 0) return false;
  const int last = m_count - 1;
  if (m_first < 0 || last < m_first) return ItemRect(last).bottom > m_content.bottom;
  // Whether the last item ends below the content. The items' bottoms only
  // grow down the list, so once one ends below the content the last does
  // too: the walk stops there instead of measuring every item of the folder.
  int top = m_content.top + kMargin;
  for (int j = m_first; j <= last; ++j) {
    const int bottom = top + WholeHeight(j);
    if (bottom > m_content.bottom) return true;
    top = bottom + Spacing();
  }
  return false;
}

int ItemLayout::MarkY(int m, MarkKind* kind) const {
  if (m <= 0) {
    *kind = MarkFirst;
    return ItemRect(0).top - 2;
  }
  if (m < m_count) {
    *kind = MarkBetween;
    return ItemRect(m).top - (m_small ? 5 : 13);
  }
  *kind = MarkAfterLast;
  return ItemRect(m_count - 1).bottom + 6;
}

bool ItemLayout::BelowLastItem(int y) const {
  if (m_count <= 0 || y >= m_content.bottom) return false;
  const int last = m_count - 1;
  if (m_first < 0 || last < m_first) return y >= ItemRect(last).bottom;
  // As in CanScrollDown: an item that ends below y means the last one does.
  int top = m_content.top + kMargin;
  for (int j = m_first; j <= last; ++j) {
    const int bottom = top + WholeHeight(j);
    if (bottom > y) return false;
    top = bottom + Spacing();
  }
  return true;
}

Hit HitTest(int x, int y, const Rc& client, int n, int s, const ItemLayout& items,
            const ScrollButtons& last) {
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
