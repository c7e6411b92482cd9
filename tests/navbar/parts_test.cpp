// The navigation bar's plain parts on their own: the model's bookkeeping, the
// press machine against a small scripted host, the painter on an image and
// the slide's steps and frames.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "navbar/FolderSlide.h"
#include "navbar/NavBarModel.h"
#include "navbar/NavBarPainter.h"
#include "navbar/NavBarPress.h"
#include "navbar/NavBarTypes.h"

using namespace navbar;

namespace {

NavBarModel FourItems() {
  NavBarModel m;
  m.AppendFolder("f", nullptr);
  m.SetCurrent(0);
  for (const char* t : {"A", "B", "C", "D"}) m.InsertItem(0, -1, t, 0);
  return m;
}

std::string Order(const NavBarModel& m) {
  std::string s;
  for (int i = 0; i < m.ItemCount(); ++i) s += m.ItemText(i).toStdString();
  return s;
}

}  // namespace

TEST(NavBarModelPart, SelectionAndHoverFollowTheirItems) {
  NavBarModel m = FourItems();
  m.Select(2);  // C
  int previous = -1;
  ASSERT_TRUE(m.SetHotItem(3, false, false, &previous));  // D
  m.InsertItem(0, 0, "Z", 0);
  EXPECT_EQ(m.ItemText(m.Selected()), "C");
  EXPECT_EQ(m.ItemText(m.HotItem()), "D");
  ASSERT_TRUE(m.DeleteItem(0));
  EXPECT_EQ(m.ItemText(m.Selected()), "C");
  ASSERT_TRUE(m.DeleteItem(2));  // C itself: no selection left
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_EQ(m.ItemText(m.HotItem()), "D");
  EXPECT_FALSE(m.DeleteItem(3));  // outside the items
  EXPECT_FALSE(m.DeleteItem(-1));
}

TEST(NavBarModelPart, MoveKeepsTheSelectionOnItsItem) {
  struct Case {
    int from, to;
    const char* order;
    int selectBefore;
    const char* selectedAfter;
  };
  for (const Case& c : {Case{0, 1, "BACD", 0, "A"}, Case{3, 1, "ADBC", 2, "C"}, Case{1, 3, "ACDB", 3, "D"},
                        Case{0, 3, "BCDA", 1, "B"}}) {
    NavBarModel m = FourItems();
    m.Select(c.selectBefore);
    ASSERT_TRUE(m.MoveItem(c.from, c.to));
    EXPECT_EQ(Order(m), c.order) << c.from << "->" << c.to;
    EXPECT_EQ(m.ItemText(m.Selected()), c.selectedAfter) << c.from << "->" << c.to;
    EXPECT_EQ(m.HotItem(), -1);
  }
}

TEST(NavBarModelPart, DeleteFolderCurrentRule) {
  struct Case {
    int n, current, deleted, after;
    bool wasCurrent;
  };
  for (const Case& c : {Case{3, 0, 0, 0, true}, Case{3, 2, 2, 1, true}, Case{3, 2, 0, 1, false},
                        Case{3, 0, 2, 0, false}, Case{1, 0, 0, -1, true}}) {
    NavBarModel m;
    for (int i = 0; i < c.n; ++i) m.AppendFolder(QByteArray::number(i), nullptr);
    m.SetCurrent(c.current);
    EXPECT_EQ(m.DeleteFolder(c.deleted), c.wasCurrent);
    EXPECT_EQ(m.Current(), c.after) << c.n << " " << c.current << " " << c.deleted;
  }
}

TEST(NavBarModelPart, HotItemRules) {
  NavBarModel m = FourItems();
  int previous = -5;
  EXPECT_TRUE(m.SetHotItem(1, false, false, &previous));
  EXPECT_EQ(previous, -1);
  EXPECT_FALSE(m.SetHotItem(1, false, false, &previous));  // nothing changed
  EXPECT_TRUE(m.SetHotItem(1, true, false, &previous));    // the pressed look changed
  EXPECT_TRUE(m.HotPressed());
  // The selected item's icon belongs to the pulse: it never becomes hot.
  m.Select(2);
  EXPECT_TRUE(m.SetHotItem(2, false, true, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(m.HotItem(), -1);
  EXPECT_TRUE(m.SetHotItem(2, true, false, &previous));
  EXPECT_EQ(m.HotItem(), 2);
  // Hot folders: a change reports the previous one, the same folder nothing.
  m.AppendFolder("g", nullptr);
  EXPECT_EQ(m.SetHotFolder(1), -1);
  EXPECT_EQ(m.SetHotFolder(1), -2);
  EXPECT_EQ(m.SetHotFolder(7), 1);  // no such folder: none
  EXPECT_EQ(m.HotFolder(), -1);
}

TEST(NavBarModelPart, PulseCycleOfTwelveTicks) {
  NavBarModel m = FourItems();
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(m.PulseTick().draw);  // nothing selected: the counter stands still
  EXPECT_EQ(m.PulseCounter(), 0);
  m.Select(1);
  std::string seen;
  for (int k = 0; k < 24; ++k) {
    const PulseStep s = m.PulseTick();
    seen += !s.draw ? "." : s.dx < 0 ? "L" : s.dx > 0 ? "R" : "o";
    if (s.draw && s.dx) EXPECT_EQ(s.dy, 1);
  }
  // From 0 the counter runs 1 (rest), 2 (right), 3 (rest), 4..10, wraps to -1, then 0 (left).
  EXPECT_EQ(seen,
            "oRo........L"
            "oRo........L");
}

// ---------------------------------------------------------------- the press machine

namespace {

// Folder button 0 at y 0..19, items of 16 pixels every 20 from y 20, the
// content down to y 200; the up scroll button is the square 180..196 at y 20.
class ScriptHost : public PressHost {
 public:
  Hit HitAt(QPoint q) const override {
    if (q.y() < 20) return {NBHT_FOLDER, q.x() < 100 ? 0 : 1};
    const int i = (q.y() - 20) / 20;
    if (i < count && (q.y() - 20) % 20 < 16 && q.x() < 100) return {NBHT_ITEM, i};
    return {NBHT_NOWHERE, -1};
  }
  bool BelowLastItem(int y) const override { return y >= 20 + count * 20 && y < 200; }
  int ItemCount() const override { return count; }
  int CurrentFolder() const override { return 0; }
  bool DragsAllowed() const override { return drags; }
  void ShowFolderPressed(int f, bool p) override { log += "folder" + std::to_string(f) + (p ? "+ " : "- "); }
  void SetHotItem(int i, bool p) override { log += "hot" + std::to_string(i) + (p ? "+ " : "- "); }
  void SetDragMark(int m) override {
    if (m != mark) log += "mark" + std::to_string(m) + " ";
    mark = m;
  }
  void SetScrollPressed(bool, bool p, bool) override { scrollPressed = p; }
  void SetScrollShown(bool, bool) override {}
  void ResetScrollButtons() override { log += "reset "; }
  void ShowPressCursor(PressCursor c) override { cursor = c == PressCursor::Drag ? "drag" : "nodrop"; }
  void RestoreCursor(QPoint) override { cursor = "normal"; }
  void ArrowCursor() override { cursor = "arrow"; }
  void FilterKeys(bool on) override { keysFiltered = on; }
  void StartScrollTimer() override { timer = true; }
  void StopScrollTimer() override { timer = false; }
  bool ScrollStep(bool) override {
    if (stepsLeft == 0) return false;
    --stepsLeft;
    ++steps;
    return true;
  }
  void SelectFolder(int f) override { log += "select" + std::to_string(f) + " "; }
  void ItemClicked(int i) override { log += "click" + std::to_string(i) + " "; }
  void ItemDropped(int i, int to) override {
    log += "drop" + std::to_string(i) + ">" + std::to_string(to) + " ";
  }
  void DragEnded() override { log += "repaint "; }

  int count = 4;
  bool drags = true;
  int mark = -1;
  bool scrollPressed = false, keysFiltered = false, timer = false;
  int stepsLeft = 100, steps = 0;
  std::string cursor, log;
};

QPoint Spot(int i) { return {50, 28 + 20 * i}; }
const QPoint kEmpty{150, 60};       // beside the items
const QPoint kBelowLast{50, 150};   // under the last of four items
const QPoint kOtherFolder{150, 5};  // folder 1's button

// The notifications and selections a press sent, without the looks.
std::string Sent(const std::string& log) {
  std::string out;
  size_t pos = 0;
  while (pos < log.size()) {
    const size_t end = log.find(' ', pos);
    const std::string w = log.substr(pos, end - pos);
    if (w.rfind("click", 0) == 0 || w.rfind("drop", 0) == 0 || w.rfind("select", 0) == 0) out += w + " ";
    pos = end + 1;
  }
  return out;
}

}  // namespace

TEST(NavBarPressPart, ItemDragsLandBeforeTheItemDroppedOn) {
  struct Case {
    int from;
    QPoint to;
    const char* sent;
  };
  // With items A B C D: A onto C gives B A C D (index 1), D onto B gives
  // A D B C, B below the last gives A C D B, and on itself nothing.
  for (const Case& c : {Case{0, Spot(2), "drop0>1 "}, Case{3, Spot(1), "drop3>1 "},
                        Case{1, kBelowLast, "drop1>3 "}, Case{2, Spot(2), ""}, Case{1, kEmpty, ""}}) {
    ScriptHost host;
    PressTracker t(host);
    t.StartItem(c.from);
    EXPECT_TRUE(t.Move(kEmpty, true));
    EXPECT_TRUE(t.Dragging());
    EXPECT_EQ(host.cursor, "drag");  // the drag starts with the drag cursor
    t.Move(c.to, true);
    t.Release(c.to);
    EXPECT_EQ(Sent(host.log), c.sent) << c.from;
    EXPECT_NE(host.log.find("repaint"), std::string::npos);  // the bar is repainted after every drag
    EXPECT_EQ(host.mark, -1);
    EXPECT_EQ(t.Active(), PressTracker::Kind::None);
  }
}

TEST(NavBarPressPart, DragMarkFollowsThePointer) {
  ScriptHost host;
  PressTracker t(host);
  t.StartItem(0);
  t.Move(kEmpty, true);
  t.Move(Spot(2), true);
  EXPECT_EQ(host.mark, 2);
  EXPECT_EQ(host.cursor, "drag");
  t.Move(kBelowLast, true);
  EXPECT_EQ(host.mark, 4);  // after the last item
  t.Move(kEmpty, true);
  EXPECT_EQ(host.mark, -1);
  EXPECT_EQ(host.cursor, "nodrop");
}

TEST(NavBarPressPart, ClickOnlyWhenReleasedOnThePressedItem) {
  ScriptHost host;
  PressTracker t(host);
  t.StartItem(1);
  t.Release(Spot(1));
  EXPECT_EQ(host.log, "hot1+ hot-1- click1 ");
  // Onto another item: drawn unpressed, no drag, and the release sends nothing.
  host.log.clear();
  t.StartItem(1);
  t.Move(Spot(2), true);
  EXPECT_FALSE(t.Dragging());
  EXPECT_FALSE(t.Pressed());
  t.Release(Spot(2));
  EXPECT_EQ(host.log, "hot1+ hot1- ");
}

TEST(NavBarPressPart, WithoutDragsLeavingKeepsThePressedLook) {
  ScriptHost host;
  host.drags = false;
  PressTracker t(host);
  t.StartItem(0);
  t.Move(kEmpty, true);
  EXPECT_FALSE(t.Dragging());
  EXPECT_TRUE(t.Pressed());
  t.Release(kEmpty);
  EXPECT_EQ(Sent(host.log), "");
}

TEST(NavBarPressPart, FolderPressSelectsWhereReleased) {
  ScriptHost host;
  PressTracker t(host);
  t.StartFolder(0);
  EXPECT_TRUE(host.keysFiltered);
  t.Move(kEmpty, true);
  t.Move(kOtherFolder, true);
  t.Release(kOtherFolder);
  EXPECT_EQ(host.log, "folder0+ folder0- select1 ");
  EXPECT_FALSE(host.keysFiltered);
  EXPECT_EQ(host.cursor, "normal");
  host.log.clear();
  t.StartFolder(0);
  t.Release({5, 5});  // the current folder: nothing
  EXPECT_EQ(host.log, "folder0+ folder0- ");
}

TEST(NavBarPressPart, HeldScrollButtonStepsOnTicksUntilTheEnd) {
  ScriptHost host;
  host.stepsLeft = 2;
  PressTracker t(host);
  const Rc button{180, 20, 196, 36};
  const QPoint in{185, 25}, out{150, 100};
  t.StartScroll(false, button);
  EXPECT_TRUE(host.timer);
  EXPECT_TRUE(t.Tick(false, in));  // another timer's tick: skipped, but owned by the press
  EXPECT_EQ(host.steps, 0);
  EXPECT_TRUE(t.Tick(true, in));
  EXPECT_TRUE(t.Tick(true, in));
  EXPECT_EQ(host.steps, 2);
  EXPECT_TRUE(t.Tick(true, in));  // no step possible: the press ends by itself
  EXPECT_FALSE(host.timer);
  EXPECT_EQ(t.Active(), PressTracker::Kind::None);
  EXPECT_FALSE(t.Tick(true, in));
  // A click released inside scrolls one step; moving out first scrolls none.
  host.stepsLeft = 10;
  host.steps = 0;
  t.StartScroll(true, button);
  t.Release(in);
  EXPECT_EQ(host.steps, 1);
  t.StartScroll(true, button);
  t.Move(out, true);
  EXPECT_FALSE(host.scrollPressed);
  EXPECT_TRUE(t.Tick(true, out));
  t.Release(out);
  EXPECT_EQ(host.steps, 1);
}

TEST(NavBarPressPart, AMoveWithoutTheButtonEndsThePressSilently) {
  ScriptHost host;
  PressTracker t(host);
  t.StartItem(0);
  t.Move(kEmpty, true);
  EXPECT_FALSE(t.Move(Spot(2), false));  // the release went elsewhere: this move is a hover
  EXPECT_EQ(t.Active(), PressTracker::Kind::None);
  EXPECT_EQ(host.cursor, "arrow");
  t.Release(Spot(2));
  EXPECT_EQ(Sent(host.log), "");
}

// ---------------------------------------------------------------- the painter

namespace {
Palette TestPalette() {
  Palette p;
  p.background = Qt::white;
  p.border = QColor(0, 0, 128);
  p.itemText = Qt::black;
  p.face = QColor(192, 192, 192);
  p.highlight = Qt::white;
  p.darkShadow = QColor(64, 64, 64);
  return p;
}

class FixedItems : public ItemMeasure {
 public:
  explicit FixedItems(int n) : m_n(n) {}
  int Count() const override { return m_n; }
  ItemSize Measure(int, bool, int) const override { return {32, 32, 40, 14}; }

 private:
  int m_n;
};

}  // namespace

TEST(NavBarPainterPart, FolderButtonAndHotLines) {
  QImage img(100, 22, QImage::Format_RGB32);
  img.fill(Qt::white);
  const NavBarPainter painter(TestPalette(), QFont());
  const Rc b{0, 0, 100, 22};
  {
    QPainter p(&img);
    painter.FolderButton(p, b, QString());
  }
  EXPECT_EQ(QColor(img.pixel(50, 0)), QColor(0, 0, 128));  // top line
  EXPECT_EQ(QColor(img.pixel(0, 5)), QColor(Qt::white));   // light left edge
  EXPECT_EQ(QColor(img.pixel(99, 5)), QColor(0, 0, 128));  // dark right edge
  EXPECT_EQ(QColor(img.pixel(50, 10)), QColor(192, 192, 192));
  {
    QPainter p(&img);
    painter.HotFolderLines(p, b);
  }
  EXPECT_EQ(QColor(img.pixel(50, 21)), QColor(64, 64, 64));  // outer line in the dark shadow
  EXPECT_EQ(QColor(img.pixel(50, 20)), QColor(0, 0, 128));   // inner line in the border colour
  EXPECT_EQ(QColor(img.pixel(98, 10)), QColor(0, 0, 128));
}

TEST(NavBarPainterPart, DragMarkBarbsByKind) {
  const Rc content{0, 21, 200, 500};
  FixedItems items(3);
  const ItemLayout layout(content, false, 0, items);
  const NavBarPainter painter(TestPalette(), QFont());
  struct Case {
    int m;
    bool above, below;
  };
  for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{3, true, false}}) {
    QImage img(200, 500, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      painter.DragMark(p, layout, c.m);
    }
    ItemLayout::MarkKind kind;
    const int y = layout.MarkY(c.m, &kind);
    auto black = [&](int x, int yy) { return QColor(img.pixel(x, yy)) == QColor(Qt::black); };
    EXPECT_TRUE(black(2, y) && black(197, y) && !black(198, y)) << c.m;  // L to X, end excluded
    EXPECT_EQ(black(2 + 6, y + 1), c.below) << c.m;                      // the longest left barb row is 7
    EXPECT_FALSE(black(2 + 7, y + 1)) << c.m;
    EXPECT_EQ(black(2, y + 4), c.below) << c.m;
    EXPECT_EQ(black(2, y - 4), c.above) << c.m;
    EXPECT_EQ(black(197 - 5, y - 1), c.above) << c.m;  // right barb rows 6, 4, 2
    // The band the mark covers holds every pixel it drew.
    const Rc band = NavBarPainter::DragMarkBand(layout, c.m);
    for (int yy = 0; yy < 500; ++yy) {
      if (black(2, yy)) EXPECT_TRUE(band.contains(2, yy)) << c.m << " row " << yy;
    }
  }
}

TEST(NavBarPainterPart, PulseOnlyForAnItemWhollyInside) {
  FixedItems items(10);
  const ItemLayout layout({0, 21, 200, 300}, false, 0, items);
  PulseArea a;
  ASSERT_TRUE(NavBarPainter::PulseAreaOf(layout, 0, &a));
  EXPECT_EQ(a.x, (200 - 32) / 2);
  EXPECT_EQ(a.y, layout.ItemRect(0).top);
  EXPECT_EQ(a.area, (Rc{a.x - 1, a.y - 1, a.x + 34, a.y + 34}));
  EXPECT_FALSE(NavBarPainter::PulseAreaOf(layout, 4, &a));  // reaches past the bottom
  EXPECT_FALSE(NavBarPainter::PulseAreaOf(layout, -1, &a));
}

// ---------------------------------------------------------------- the slide

TEST(NavBarSlidePart, StepsOfTheEightFolderExample) {
  const Rc client{0, 0, 200, 500};
  const std::vector<int> forward = SlideSteps(client, 8, 0, 1);
  ASSERT_EQ(forward.size(), 14u);
  EXPECT_EQ(forward.front(), 324);
  EXPECT_EQ(forward.back(), 38);
  // Backwards from folder 1 to 0: a's button (21..43) sinks from 22 while it
  // stays a button height above the content's bottom (368).
  const std::vector<int> back = SlideSteps(client, 8, 1, 0);
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), 22);
  EXPECT_LT(back.back(), 368 - 22);
  EXPECT_GE(back.back() + 22, 368 - 22);
  EXPECT_TRUE(SlideSteps(client, 8, 3, 3).empty());
  // A maximised window's bar slides for more steps.
  EXPECT_GT(SlideSteps({0, 0, 200, 1000}, 8, 0, 7).size(), 14u * 2);
}

TEST(NavBarSlidePart, EachFrameMovesTheBlockOverTheOldContent) {
  const Rc client{0, 0, 200, 500};
  const Rc r = ContentRect(client, 8, 0);
  QImage screen(200, 500, QImage::Format_ARGB32_Premultiplied);
  screen.fill(Qt::green);
  QImage from(r.width(), r.height() + 44, QImage::Format_ARGB32_Premultiplied);
  QImage to(from.size(), from.format());
  from.fill(Qt::red);
  to.fill(Qt::blue);
  FolderSlide slide(screen, client, 8, 0, 1, from, to, Qt::white);
  for (int y : slide.Steps()) {
    const QRect changed = slide.Compose(y);
    EXPECT_EQ(changed, QRect(0, 22, 200, 368 - 22));
    EXPECT_EQ(QColor(slide.Screen().pixel(100, y)), QColor(Qt::blue)) << y;    // the block's top
    EXPECT_EQ(QColor(slide.Screen().pixel(100, 367)), QColor(Qt::blue)) << y;  // down to b's button place
    if (y - 1 > 21)
      EXPECT_EQ(QColor(slide.Screen().pixel(100, y - 1)), QColor(Qt::red)) << y;  // a's content above
    EXPECT_EQ(QColor(slide.Screen().pixel(100, 10)), QColor(Qt::green));          // a's button stays
  }
}
