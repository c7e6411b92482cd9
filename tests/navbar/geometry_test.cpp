// Layout and hit test of the navigation bar, with fixed item sizes.
#include <gtest/gtest.h>

#include "navbar/NavBarGeometry.h"
#include "navbar/NavBarTypes.h"

using namespace navbar;

namespace {

// Every item the same: icon iw x ih, label tw x th (large view: as wrapped).
class FixedItems : public ItemMeasure {
 public:
  FixedItems(int n, ItemSize s) : m_n(n), m_s(s) {}
  int Count() const override { return m_n; }
  ItemSize Measure(int, bool, int) const override { return m_s; }

 private:
  int m_n;
  ItemSize m_s;
};

const Rc kClient{0, 0, 200, 500};

// FixedItems that count how many items were measured.
class CountedItems : public FixedItems {
 public:
  using FixedItems::FixedItems;
  ItemSize Measure(int j, bool small, int width) const override {
    ++measured;
    return FixedItems::Measure(j, small, width);
  }
  mutable int measured = 0;
};

}  // namespace

TEST(NavBarFrame, OneFolderContentRunsFrom21ToTheBottom) {
  const Rc c = ContentRect(kClient, 1, 0);
  EXPECT_EQ(c, (Rc{0, 21, 200, 500}));
  // The first button's top line lies one pixel above the client.
  EXPECT_EQ(FolderButtonRect(kClient, 1, 0, 0), (Rc{0, -1, 200, 21}));
}

TEST(NavBarFrame, FourFoldersSecondCurrent) {
  const Rc c = ContentRect(kClient, 4, 1);
  EXPECT_EQ(c.top, 43);
  EXPECT_EQ(c.bottom, 500 - 44);
  EXPECT_EQ(FolderButtonRect(kClient, 4, 1, 0), (Rc{0, -1, 200, 21}));
  EXPECT_EQ(FolderButtonRect(kClient, 4, 1, 1), (Rc{0, 21, 200, 43}));
  EXPECT_EQ(FolderButtonRect(kClient, 4, 1, 2), (Rc{0, 456, 200, 478}));
  EXPECT_EQ(FolderButtonRect(kClient, 4, 1, 3), (Rc{0, 478, 200, 500}));
}

TEST(NavBarFrame, NoFoldersContentIsTheClient) { EXPECT_EQ(ContentRect(kClient, 0, 1), kClient); }

TEST(NavBarFrame, EightFoldersSlideExampleButtons) {
  // Folder 0 current: folder 1's button sits at 346..368, folder 0's ends at 21.
  EXPECT_EQ(FolderButtonRect(kClient, 8, 0, 1), (Rc{0, 346, 200, 368}));
  EXPECT_EQ(FolderButtonRect(kClient, 8, 0, 0).bottom, 21);
}

TEST(NavBarLayout, LargeViewRectangles) {
  const Rc r{0, 21, 200, 500};
  FixedItems items(3, {32, 32, 40, 14});
  ItemLayout l(r, false, 0, items);
  // Whole item: max(32, 40) wide, 32 + 3 + 14 + 8 tall; 8 spacing after.
  EXPECT_EQ(l.WholeWidth(0), 40);
  EXPECT_EQ(l.WholeHeight(0), 57);
  EXPECT_EQ(l.ItemRect(0), (Rc{0, 26, 200, 83}));
  EXPECT_EQ(l.ItemRect(1), (Rc{0, 26 + 65, 200, 26 + 65 + 57}));
  EXPECT_EQ(l.IconRect(0), (Rc{84, 26, 116, 59}));  // ih + 1 tall
  EXPECT_EQ(l.LabelRect(0), (Rc{80, 26 + 36, 120, 26 + 36 + 14}));
}

TEST(NavBarLayout, SmallViewRectangles) {
  const Rc r{0, 21, 200, 500};
  FixedItems items(3, {16, 16, 50, 14});
  ItemLayout l(r, true, 0, items);
  EXPECT_EQ(l.WholeWidth(0), 16 + 4 + 50);
  EXPECT_EQ(l.WholeHeight(0), 16);
  EXPECT_EQ(l.ItemRect(0), (Rc{5, 26, 75, 42}));
  EXPECT_EQ(l.ItemRect(2), (Rc{5, 26 + 52, 75, 26 + 52 + 16}));
  EXPECT_EQ(l.IconRect(0), (Rc{7, 26, 23, 42}));
  EXPECT_EQ(l.LabelRect(0), (Rc{7, 31, 77, 47}));
}

TEST(NavBarLayout, ScrollOffsetStartsAtTheFirstVisibleItem) {
  const Rc r{0, 21, 200, 500};
  FixedItems items(5, {16, 16, 50, 14});
  ItemLayout l(r, true, 2, items);
  EXPECT_EQ(l.ItemRect(2).top, 26);
  EXPECT_EQ(l.ItemRect(3).top, 52);
  EXPECT_EQ(l.ItemRect(1).top, 0);
}

TEST(NavBarLayout, NoImageNoTextIsEmpty) {
  const Rc r{0, 21, 200, 500};
  FixedItems items(1, {});
  ItemLayout l(r, false, 0, items);
  EXPECT_EQ(l.WholeHeight(0), 3 + 8);
  EXPECT_EQ(l.WholeWidth(0), 0);
}

struct RangeCase {
  const char* name;
  int count, first, contentBottom;
  int last;
  bool up, down;
};

class NavBarRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NavBarRange, VisibleRangeAndScrollButtons) {
  const RangeCase& c = GetParam();
  // Small items 16 tall with spacing 10: item j spans 26 + 26j .. 42 + 26j.
  FixedItems items(c.count, {16, 16, 50, 14});
  ItemLayout l({0, 21, 200, c.contentBottom}, true, c.first, items);
  EXPECT_EQ(l.LastVisible(), c.last);
  const ScrollButtons b = l.Buttons(17);
  EXPECT_EQ(b.upShown, c.up);
  EXPECT_EQ(b.downShown, c.down);
  EXPECT_EQ(b.up, (Rc{178, 26, 195, 43}));
  EXPECT_EQ(b.down, (Rc{178, c.contentBottom - 22, 195, c.contentBottom - 5}));
}

INSTANTIATE_TEST_SUITE_P(Cases, NavBarRange,
                         ::testing::Values(RangeCase{"empty", 0, 0, 500, -1, false, false},
                                           RangeCase{"allFit", 5, 0, 500, 4, false, false},
                                           // Items 0..3 end at 120 (3: 104..120); 4 would end at 146.
                                           RangeCase{"lastCut", 6, 0, 130, 3, false, true},
                                           RangeCase{"exactFit", 4, 0, 120, 3, false, false},
                                           RangeCase{"scrolledAllFit", 6, 2, 130, 5, true, false},
                                           RangeCase{"scrolledCut", 10, 2, 130, 5, true, true},
                                           RangeCase{"firstTooTall", 3, 0, 40, -1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavBarLayout, ScrollDownPossibleWhileLastItemReachesBelow) {
  FixedItems items(6, {16, 16, 50, 14});
  EXPECT_TRUE(ItemLayout({0, 21, 200, 130}, true, 0, items).CanScrollDown());
  EXPECT_TRUE(ItemLayout({0, 21, 200, 130}, true, 1, items).CanScrollDown());
  EXPECT_FALSE(ItemLayout({0, 21, 200, 130}, true, 2, items).CanScrollDown());
}

// A folder of a million items: the questions a paint, a mouse move or a
// scroll step asks measure only the items on show (and the next one), and
// the answers are those of a short folder.
TEST(NavBarLayout, AMillionItemsMeasureOnlyWhatShows) {
  constexpr int kCount = 1000000;
  const Rc content{0, 21, 200, 500};
  CountedItems items(kCount, {16, 16, 50, 14});  // 16 high + 10 apart: 18 items fit
  struct Case {
    int first;
    bool canScrollDown;
    int y;  // asked of BelowLastItem
    bool below;
  } cases[] = {
      {0, true, 499, false},
      {kCount / 2, true, 400, false},
      {kCount - 18, false, 483, false},     // the last 18 fit; 483 lies in the last (468 .. 484)
      {kCount - 18, false, 490, true},      // and below it
      {kCount - 1, false, 26 + 16, true},   // only the last: the room under it
      {kCount - 1, false, 26 + 15, false},  // within the last item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    items.measured = 0;
    const ItemLayout l(content, true, c.first, items);
    EXPECT_EQ(l.CanScrollDown(), c.canScrollDown);
    EXPECT_EQ(l.BelowLastItem(c.y), c.below);
    EXPECT_LE(l.LastVisible(), kCount - 1);
    EXPECT_LE(items.measured, 20);
  }
}

TEST(NavBarLayout, DragMarkLines) {
  FixedItems small(4, {16, 16, 50, 14});
  ItemLayout s({0, 21, 200, 500}, true, 0, small);
  ItemLayout::MarkKind k;
  EXPECT_EQ(s.MarkY(0, &k), 24);
  EXPECT_EQ(k, ItemLayout::MarkFirst);
  EXPECT_EQ(s.MarkY(2, &k), 78 - 5);
  EXPECT_EQ(k, ItemLayout::MarkBetween);
  EXPECT_EQ(s.MarkY(4, &k), 26 + 78 + 16 + 6);
  EXPECT_EQ(k, ItemLayout::MarkAfterLast);
  FixedItems large(4, {32, 32, 40, 14});
  ItemLayout l({0, 21, 200, 500}, false, 0, large);
  EXPECT_EQ(l.MarkY(1, &k), 91 - 13);
  EXPECT_TRUE(l.BelowLastItem(26 + 4 * 65 - 8));
  EXPECT_FALSE(l.BelowLastItem(26 + 4 * 65 - 9));
  EXPECT_FALSE(l.BelowLastItem(500));
}

TEST(NavBarHitTest, OrderArrowsFoldersItems) {
  FixedItems items(30, {16, 16, 50, 14});
  const Rc r = ContentRect(kClient, 3, 0);  // 21 .. 456
  ItemLayout l(r, true, 1, items);
  ScrollButtons b = l.Buttons(17);
  ASSERT_TRUE(b.upShown && b.downShown);
  // The up button lies over where item 1 is: the arrow wins.
  EXPECT_EQ(HitTest(180, 30, kClient, 3, 0, l, b), (Hit{NBHT_UPARROW, -1}));
  EXPECT_EQ(HitTest(180, 440, kClient, 3, 0, l, b), (Hit{NBHT_DOWNARROW, -1}));
  // Without the buttons of a last paint, no arrow is hit.
  EXPECT_EQ(HitTest(180, 30, kClient, 3, 0, l, ScrollButtons{}).kind, NBHT_NOWHERE);
  EXPECT_EQ(HitTest(10, 5, kClient, 3, 0, l, b), (Hit{NBHT_FOLDER, 0}));
  EXPECT_EQ(HitTest(10, 470, kClient, 3, 0, l, b), (Hit{NBHT_FOLDER, 1}));
  EXPECT_EQ(HitTest(10, 490, kClient, 3, 0, l, b), (Hit{NBHT_FOLDER, 2}));
  EXPECT_EQ(HitTest(10, 30, kClient, 3, 0, l, b), (Hit{NBHT_ITEM, 1}));
  EXPECT_EQ(HitTest(10, 56, kClient, 3, 0, l, b), (Hit{NBHT_ITEM, 2}));
  // Between two items and right of a small item: nothing.
  EXPECT_EQ(HitTest(10, 45, kClient, 3, 0, l, b).kind, NBHT_NOWHERE);
  EXPECT_EQ(HitTest(120, 30, kClient, 3, 0, l, b).kind, NBHT_NOWHERE);
}

TEST(NavBarHitTest, LargeViewGapBetweenIconAndLabelHitsTheItem) {
  FixedItems items(3, {32, 32, 40, 14});
  const Rc r{0, 21, 200, 500};
  ItemLayout l(r, false, 0, items);
  // Icon 84..116 x 26..59, label 80..120 x 62..76 (tested from 59).
  for (int y : {26, 58, 59, 60, 61, 62, 75})
    EXPECT_EQ(HitTest(100, y, kClient, 1, 0, l, {}), (Hit{NBHT_ITEM, 0})) << y;
  EXPECT_EQ(HitTest(82, 40, kClient, 1, 0, l, {}).kind, NBHT_NOWHERE);  // beside the icon
  EXPECT_EQ(HitTest(82, 65, kClient, 1, 0, l, {}), (Hit{NBHT_ITEM, 0}));
  EXPECT_EQ(HitTest(100, 78, kClient, 1, 0, l, {}).kind, NBHT_NOWHERE);  // below the label
}

TEST(NavBarHitTest, ItemsPastTheBottomAreNotHit) {
  FixedItems items(30, {16, 16, 50, 14});
  const Rc client{0, 0, 200, 200};
  ItemLayout l(ContentRect(client, 1, 0), true, 0, items);
  // Item 7 would span 208..224, below the client; the search has stopped by then.
  EXPECT_EQ(HitTest(10, 210, client, 1, 0, l, {}).kind, NBHT_NOWHERE);
  EXPECT_EQ(HitTest(10, 190, client, 1, 0, l, {}), (Hit{NBHT_ITEM, 6}));
}
