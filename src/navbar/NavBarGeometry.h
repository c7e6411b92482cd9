#pragma once
// Geometry and hit test of the navigation bar, as plain code: folder buttons,
// content rectangle, item layout in both views, visible range, scroll buttons.
// Rectangles are half-open (right and bottom exclusive), as the bar's drawing
// rules are written.
#include <QRect>
#include <unordered_map>
#include <vector>

namespace navbar {

struct Rc {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rc inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  Rc offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  QRect q() const { return QRect(left, top, right - left, bottom - top); }
  static Rc of(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
  friend bool operator==(const Rc&, const Rc&) = default;
};

constexpr int kFolderHeight = 22;
constexpr int kSmallIconGap = 4;   // icon to label, small view
constexpr int kLargeIconGap = 3;   // icon to label, large view
constexpr int kSmallSpacing = 10;  // after each item, small view
constexpr int kLargeSpacing = 8;   // after each item, large view
constexpr int kMargin = 5;         // left and top margin of the item column

// Folder button i of n with folder s current. Buttons up to s stack from the
// top (the first one's top line one pixel above the client), the rest sit at
// the bottom.
Rc FolderButtonRect(const Rc& client, int n, int s, int i);
// The area below the current folder's button; the client itself with no folders.
Rc ContentRect(const Rc& client, int n, int s);

// Icon and label extents of one item in the current view.
struct ItemSize {
  int iw = 0, ih = 0;  // icon (0 x 0 without an image)
  int tw = 0, th = 0;  // label (0 x 0 without text)
};

// Measures the items of the current folder. In the large view the label is
// the block the text takes word-wrapped and centred within wrapWidth.
class ItemMeasure {
 public:
  virtual ~ItemMeasure() = default;
  virtual int Count() const = 0;
  virtual ItemSize Measure(int j, bool small, int wrapWidth) const = 0;
};

struct ScrollButtons {
  bool upShown = false, downShown = false;
  Rc up, down;
};

// Item layout of the current folder for one operation. Sizes are measured on
// demand and kept only as long as this object.
class ItemLayout {
 public:
  ItemLayout(const Rc& content, bool small, int firstVisible, const ItemMeasure& measure);

  int Count() const { return m_count; }
  int First() const { return m_first; }
  bool Small() const { return m_small; }
  const Rc& Content() const { return m_content; }
  int Spacing() const { return m_small ? kSmallSpacing : kLargeSpacing; }

  const ItemSize& Size(int j) const;
  int WholeWidth(int j) const;
  int WholeHeight(int j) const;

  int ItemTop(int j) const;
  Rc ItemRect(int j) const { return ItemRectAt(j, ItemTop(j)); }
  Rc IconRect(int j) const { return IconRectAt(j, ItemTop(j)); }
  Rc LabelRect(int j) const { return LabelRectAt(j, ItemTop(j)); }
  // The same for an item whose top is already known (loops walking the items).
  Rc ItemRectAt(int j, int top) const;
  Rc IconRectAt(int j, int top) const;
  Rc LabelRectAt(int j, int top) const;

  // Items from First() whose rectangles end within the content; last is
  // First() - 1 when not even the first one fits.
  int LastVisible() const;
  // The scroll buttons for a folder without a window; side is the vertical
  // scroll bar width.
  ScrollButtons Buttons(int side) const;
  bool CanScrollDown() const;

  // Drag mark line for insertion position m (0..Count()): its y and kind.
  enum MarkKind { MarkFirst, MarkBetween, MarkAfterLast };
  int MarkY(int m, MarkKind* kind) const;
  // Whether y lies below the last item and inside the content (drop after the last item).
  bool BelowLastItem(int y) const;

 private:
  Rc m_content;
  bool m_small;
  int m_first;
  int m_count;
  const ItemMeasure& m_measure;
  // Only the items an operation reaches are measured and kept: a layout is
  // made for every paint and mouse move, and a folder may hold a list of any
  // length.
  mutable std::unordered_map<int, ItemSize> m_sizes;
};

struct Hit {
  int kind;
  int index;
  friend bool operator==(const Hit&, const Hit&) = default;
};

// Scroll buttons as laid out by the last paint, then folder buttons, then the
// items of the current folder from the first visible one.
Hit HitTest(int x, int y, const Rc& client, int n, int s, const ItemLayout& items,
            const ScrollButtons& lastPaint);

}  // namespace navbar
