// The bar under the mouse and its timers: hover, folder press, item click and
// drag, scroll buttons, the selection pulse and the folder slide, each counted
// in the notifications the owner receives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QTreeWidget>

#include "navhost.h"
#include "testutil.h"

namespace {

// Common setup: folder 0 is current and holds A to D, folder 1 holds the single item X, and folder
// 2 is empty. Tests check notes from the start without clearing them, so building and showing the
// bar must leave no notification behind.
struct Bar {
  explicit Bar(unsigned flags = NBS_DRAGITEMS | NBS_ANIMATE, QSize size = QSize(200, 500),
               std::vector<const char*> items = {"A", "B", "C", "D"})
      : host(flags, size) {
    bar().AppendFolder("items");
    // Position -1 puts each item after those already there, so the folder reads in the order
    // given. The "A B C D" compared with Order() depends on it.
    for (const char* t : items) bar().InsertItem(0, -1, t, 0);
    bar().AppendFolder("second");
    bar().InsertItem(1, -1, "X", 1);
    bar().AppendFolder("third");
    host.ShowFirstFolder();
  }
  CNavBarCtrl& bar() { return host.bar; }
  QPoint Icon(int i) const { return host.Icon(i); }
  QPoint Folder(int i) const { return host.Folder(i); }
  // Empty space right of the items' icons, inside the content.
  QPoint Empty(int i) { return QPoint(bar().GetContentRect().right - 3, Icon(i).y()); }
  void Press(QPoint p) { QTest::mousePress(&bar(), Qt::LeftButton, {}, p); }
  void Move(QPoint p) { QTest::mouseMove(&bar(), p); }
  void Release(QPoint p) { QTest::mouseRelease(&bar(), Qt::LeftButton, {}, p); }
  NavHost host;
};

// Moves the real cursor (hover events and what the timers read).
void Hover(QWidget* w, QPoint p) {
  QCursor::setPos(w->mapToGlobal(p));
  Settle();
}

}  // namespace

// Also checks that the two highlights exclude each other: moving from the folder button to an item
// sets the hot folder back to -1.
TEST(NavBarHover, FolderAndItemHighlightAndTimerOne) {
  Bar b;
  Hover(&b.bar(), b.Folder(2));
  EXPECT_EQ(b.bar().GetHotFolder(), 2);
  EXPECT_EQ(b.bar().Timers().Interval(1), 100);
  // The hand is told apart by its hot spot. The same check serves the drag and no-drop cursors
  // further down.
  EXPECT_EQ(b.bar().cursor().hotSpot(), QPoint(6, 0));  // the hand over folder buttons
  Hover(&b.bar(), b.Icon(1));
  EXPECT_EQ(b.bar().GetHotFolder(), -1);
  EXPECT_EQ(b.bar().GetHotItem(), 1);
  EXPECT_FALSE(b.bar().IsHotItemPressed());
  EXPECT_EQ(b.bar().cursor().shape(), Qt::ArrowCursor);
  // Leaving the bar: the next tick of timer 1 clears the highlight and stops it.
  QCursor::setPos(b.bar().mapToGlobal(QPoint(300, 100)));
  // The tick is called by hand, so the test need not wait out the 100 ms. The cursor is at x =
  // 300, outside the 200 wide bar.
  b.bar().OnTimer(1);
  EXPECT_EQ(b.bar().GetHotItem(), -1);
  EXPECT_FALSE(b.bar().Timers().IsRunning(1));
  // Hovering is the bar's own affair: highlighting and clearing send the owner nothing.
  EXPECT_TRUE(b.host.notes.empty());
}

// The tick asks whether the cursor is inside the bar at all, not whether it is still on the
// highlighted button. At (100, 200) it is over the content, yet folder 1 stays hot until a move
// event says otherwise.
TEST(NavBarHover, TimerOneKeepsTheHighlightWhileInside) {
  Bar b;
  Hover(&b.bar(), b.Folder(1));
  QCursor::setPos(b.bar().mapToGlobal(QPoint(100, 200)));  // inside, no move event for the bar
  b.bar().OnTimer(1);
  EXPECT_EQ(b.bar().GetHotFolder(), 1);
  EXPECT_TRUE(b.bar().Timers().IsRunning(1));
}

TEST(NavBarHover, NoHighlightWhileTheFocusIsInAFolderTree) {
  Bar b;
  // The bar is the tree's parent, so it deletes the tree, and the focus sits in a child of the bar
  // rather than in the bar itself.
  auto* tree = new QTreeWidget(&b.bar());
  tree->setGeometry(b.bar().GetContentRect().q());
  tree->show();
  tree->setFocus();
  ASSERT_TRUE(tree->hasFocus());
  Hover(&b.bar(), b.Folder(2));
  EXPECT_EQ(b.bar().GetHotFolder(), -1);
  // A click on the bar gives it the focus back.
  b.Press(b.Folder(0));
  b.Release(b.Folder(0));
  EXPECT_TRUE(b.bar().hasFocus());
  // The cursor was last set over folder 2. Going to folder 1 first makes the step back to folder 2
  // a real change of position.
  Hover(&b.bar(), b.Folder(1));
  Hover(&b.bar(), b.Folder(2));
  EXPECT_EQ(b.bar().GetHotFolder(), 2);
}

TEST(NavBarFolderPress, CurrentFolderSendsNothing) {
  Bar b(NBS_DRAGITEMS | NBS_ANIMATE);
  // Zero still leaves the slide on, as only a negative delay turns it off. The 0 steps below
  // therefore come from the folder being current already.
  b.bar().slideDelay = 0;
  b.Press(b.Folder(0));
  b.Release(b.Folder(0));
  EXPECT_TRUE(b.host.notes.empty());
  EXPECT_EQ(b.bar().GetLastSlideSteps(), 0);
  EXPECT_EQ(b.bar().GetCurrentFolder(), 0);
}

// The button under the release decides, not the one pressed: pressing 1 and letting go on 2
// selects 2, with one notification that carries the new index.
TEST(NavBarFolderPress, ReleaseOnAnotherFolderSelectsIt) {
  Bar b;
  b.Press(b.Folder(1));
  b.Move(b.Folder(2));
  b.Release(b.Folder(2));
  EXPECT_EQ(b.bar().GetCurrentFolder(), 2);
  ASSERT_EQ(b.host.notes.size(), 1u);
  EXPECT_EQ(b.host.notes[0].code, NBN_FOLDERCHANGED);
  EXPECT_EQ(b.host.notes[0].info.index, 2);
}

// The point (100, 200) lies in the content area, so this is how a user backs out of a folder
// press.
TEST(NavBarFolderPress, ReleaseAwayFromEveryButtonDoesNothing) {
  Bar b;
  b.Press(b.Folder(1));
  b.Move(QPoint(100, 200));
  b.Release(QPoint(100, 200));
  EXPECT_EQ(b.bar().GetCurrentFolder(), 0);
  EXPECT_TRUE(b.host.notes.empty());
}

TEST(NavBarFolderPress, KeysOtherThanEscapeAreDroppedWhileHeld) {
  Bar b;
  auto* edit = new QLineEdit(&b.host);
  edit->move(250, 10);
  edit->show();
  edit->setFocus();
  b.Press(b.Folder(1));
  // The keys go to the line edit, not to the bar, so the held press has to stop keys meant for
  // other widgets too. The release must lift this again, or "cd" would be lost as well.
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(edit->text(), "");
  b.Release(b.Folder(1));
  QTest::keyClicks(edit, "cd");
  EXPECT_EQ(edit->text(), "cd");
}

TEST(NavBarItemPress, ClickSendsOneItemClick) {
  Bar b;
  b.Press(b.Icon(2));
  EXPECT_EQ(b.bar().GetHotItem(), 2);
  EXPECT_TRUE(b.bar().IsHotItemPressed());
  b.Release(b.Icon(2));
  ASSERT_EQ(b.host.notes.size(), 1u);
  EXPECT_EQ(b.host.notes[0].code, NBN_ITEMCLICK);
  EXPECT_EQ(b.host.notes[0].info.index, 2);
  EXPECT_EQ(b.bar().GetSelectedItem(), 2);
  EXPECT_FALSE(b.bar().IsHotItemPressed());
}

TEST(NavBarItemPress, DoubleClickCountsAsOneClick) {
  Bar b;
  QWindow* win = b.host.windowHandle();
  // The click is sent to the window, so the point is mapped from bar to host coordinates. Going
  // through the window lets Qt itself turn the second press into a double click, as with a real
  // mouse.
  const QPoint p = b.bar().mapTo(&b.host, b.Icon(1));
  QTest::mouseDClick(win, Qt::LeftButton, {}, p);
  Settle();
  EXPECT_EQ(b.host.Count(NBN_ITEMCLICK), 1);
  EXPECT_EQ(b.host.notes.size(), 1u);
  // Two clicks far enough apart in time are two clicks.
  QTest::mouseClick(win, Qt::LeftButton, {}, p);
  Settle();
  EXPECT_EQ(b.host.Count(NBN_ITEMCLICK), 2);
}

// The pressed item stays the hot one for as long as the button is held; only its pressed look
// follows the mouse. Passing straight onto another item starts no drag, as that takes a move to a
// place with no item under it.
TEST(NavBarItemPress, MovingOntoAnotherItemUnpressesAndDoesNotDrag) {
  Bar b;
  b.Press(b.Icon(0));
  b.Move(b.Icon(2));
  EXPECT_EQ(b.bar().GetHotItem(), 0);
  EXPECT_FALSE(b.bar().IsHotItemPressed());
  EXPECT_EQ(b.bar().GetDragMark(), -1);
  b.Move(b.Icon(0));
  EXPECT_TRUE(b.bar().IsHotItemPressed());
  b.Move(b.Icon(2));
  b.Release(b.Icon(2));
  EXPECT_TRUE(b.host.notes.empty());
  EXPECT_EQ(b.host.Order(), "A B C D");
}

// Compare the test above: there the mouse was over another item, here it is over empty space, and
// without NBS_DRAGITEMS that changes neither the look nor the cursor. The release off the item
// still counts as no click.
TEST(NavBarItemPress, WithoutDragFlagLeavingKeepsThePressedLook) {
  Bar b(NBS_ANIMATE);
  b.Press(b.Icon(1));
  b.Move(b.Empty(1));
  EXPECT_EQ(b.bar().GetHotItem(), 1);
  EXPECT_TRUE(b.bar().IsHotItemPressed());
  EXPECT_EQ(b.bar().cursor().shape(), Qt::ArrowCursor);
  b.Release(b.Empty(3));
  EXPECT_TRUE(b.host.notes.empty());
  EXPECT_EQ(b.host.Order(), "A B C D");
}

struct DragCase {
  const char* name;
  int from;
  int onto;  // item index, or -1 for below the last item
  const char* order;
  int moved;  // ITEMMOVED notifications
};

class NavBarDrag : public ::testing::TestWithParam<DragCase> {};

// An item dropped on another lands just before it. A (0) onto C (2): taking A out leaves B C D,
// and putting it before C gives B A C D. Below the last item means the end.
TEST_P(NavBarDrag, MoveRules) {
  const DragCase& c = GetParam();
  Bar b;
  b.Press(b.Icon(c.from));
  b.Move(b.Empty(c.from));                               // leaving every item starts the drag
  EXPECT_EQ(b.bar().cursor().hotSpot(), QPoint(11, 8));  // the drag cursor
  // The first move off the item only starts the drag. It takes a second move, one pixel on, for
  // the cursor to show that empty space accepts no drop.
  b.Move(b.Empty(c.from) - QPoint(1, 0));
  EXPECT_EQ(b.bar().cursor().hotSpot(), QPoint(17, 15));  // no-drop over empty space
  EXPECT_EQ(b.bar().GetDragMark(), -1);
  QPoint drop;
  if (c.onto >= 0) {
    drop = b.Icon(c.onto);
  } else {
    drop = QPoint(100, b.bar().GetItemRect(3).bottom + 20);
  }
  b.Move(drop);
  // The mark is the index the item would be put before, so below the last of four items it is 4,
  // one past the last index.
  EXPECT_EQ(b.bar().GetDragMark(), c.onto >= 0 ? c.onto : 4);
  EXPECT_EQ(b.bar().cursor().hotSpot(), QPoint(11, 8));  // the drag cursor
  b.Release(drop);
  EXPECT_EQ(b.host.Order(), c.order);
  EXPECT_EQ(b.host.Count(NBN_ITEMMOVED), c.moved);
  // The total is compared as well, so a drag that also sent an item click would fail.
  EXPECT_EQ(b.host.notes.size(), size_t(c.moved));
  if (c.moved) {
    EXPECT_EQ(b.host.notes[0].info.folder, 0);
    // The notification names the item by its index before the move.
    EXPECT_EQ(b.host.notes[0].info.item, c.from);
  }
  EXPECT_EQ(b.bar().GetDragMark(), -1);
}

// C onto D leaves the order alone, since C already stands before D, yet it still counts as a move
// and notifies. Only a drop on the item itself sends nothing.
INSTANTIATE_TEST_SUITE_P(Cases, NavBarDrag,
                         ::testing::Values(DragCase{"AontoC", 0, 2, "B A C D", 1},
                                           DragCase{"DontoB", 3, 1, "A D B C", 1},
                                           DragCase{"BbelowLast", 1, -1, "A C D B", 1},
                                           DragCase{"ContoD", 2, 3, "A B C D", 1},
                                           DragCase{"ContoItself", 2, 2, "A B C D", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The owner's answer to NBN_ITEMMOVED decides: with 0 it is told once and the order stays.
TEST(NavBarDragRefused, OwnerAnsweringZeroKeepsTheOrder) {
  Bar b;
  b.host.answer = 0;
  b.Press(b.Icon(0));
  b.Move(b.Empty(0));
  b.Move(b.Icon(2));
  b.Release(b.Icon(2));
  EXPECT_EQ(b.host.Count(NBN_ITEMMOVED), 1);
  EXPECT_EQ(b.host.Order(), "A B C D");
}

// A drag that ends on a folder button is not a folder click either, so folder 0 stays current.
TEST(NavBarDragRefused, DropOnNothingSendsNothing) {
  Bar b;
  b.Press(b.Icon(0));
  b.Move(b.Empty(0));
  b.Release(b.Folder(1));  // onto a folder button
  EXPECT_TRUE(b.host.notes.empty());
  EXPECT_EQ(b.host.Order(), "A B C D");
  EXPECT_EQ(b.bar().GetCurrentFolder(), 0);
}

TEST(NavBarDragStays, MovedItemClickSendsItsNewIndex) {
  Bar b;
  b.Press(b.Icon(0));
  b.Move(b.Empty(0));
  b.Move(b.Icon(3));
  b.Release(b.Icon(3));
  ASSERT_EQ(b.host.Order(), "B C A D");
  // The move has left its own notification, which must go before the click is counted.
  b.host.notes.clear();
  QTest::mouseClick(&b.bar(), Qt::LeftButton, {}, b.Icon(2));
  ASSERT_EQ(b.host.notes.size(), 1u);
  EXPECT_EQ(b.host.notes[0].info.index, 2);
  EXPECT_EQ(b.bar().GetItemText(b.host.notes[0].info.index), "A");
}

TEST(NavBarDragStays, SelectionFollowsTheMovedItem) {
  Bar b;
  QTest::mouseClick(&b.bar(), Qt::LeftButton, {}, b.Icon(1));  // select B
  b.Press(b.Icon(1));
  b.Move(b.Empty(1));
  b.Move(b.Icon(3));
  b.Release(b.Icon(3));
  ASSERT_EQ(b.host.Order(), "A C B D");
  // Selection is kept for the item, not the position: B was selected at index 1 and must still be
  // selected at index 2.
  EXPECT_EQ(b.bar().GetItemText(b.bar().GetSelectedItem()), "B");
}

namespace {
// Gives the labels "0" to "n-1" as bare pointers. The static store owns the bytes, so they outlive
// the call. It grows with every call, hence the second loop takes just the last n entries: after
// two calls with 12 it runs from 12 to 23.
std::vector<const char*> Many(int n) {
  static std::vector<QByteArray> store;
  std::vector<const char*> v;
  for (int i = 0; i < n; ++i) {
    store.push_back(QByteArray::number(i));
  }
  for (size_t i = store.size() - n; i < store.size(); ++i) v.push_back(store[i].constData());
  return v;
}
}  // namespace

TEST(NavBarScroll, ClickScrollsExactlyOneItem) {
  Bar b(NBS_DRAGITEMS, QSize(200, 250), Many(12));
  ASSERT_TRUE(b.bar().GetScrollButtons().downShown);
  const QPoint down = b.bar().GetScrollButtons().down.q().center();
  b.Press(down);
  // The press only starts the repeat timer; the step itself comes with the release.
  EXPECT_EQ(b.bar().Timers().Interval(2), 300);
  b.Release(down);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 1);
  EXPECT_FALSE(b.bar().Timers().IsRunning(2));
  Settle();
  ASSERT_TRUE(b.bar().GetScrollButtons().upShown);
  const QPoint up = b.bar().GetScrollButtons().up.q().center();
  QTest::mouseClick(&b.bar(), Qt::LeftButton, {}, up);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 0);
  EXPECT_TRUE(b.host.notes.empty());
}

TEST(NavBarScroll, HoldingScrollsEveryTickAndStopsAtTheEnd) {
  Bar b(NBS_DRAGITEMS, QSize(200, 250), Many(12));
  const QPoint down = b.bar().GetScrollButtons().down.q().center();
  // A tick reads the real cursor, so it has to be on the button besides the press being sent
  // there.
  QCursor::setPos(b.bar().mapToGlobal(down));
  b.Press(down);
  b.bar().OnTimer(2);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 1);
  b.bar().OnTimer(1);  // the bar's other timers skip their ticks meanwhile
  b.bar().OnTimer(3);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 1);
  // Outside the button a tick does nothing; back inside it scrolls again.
  QCursor::setPos(b.bar().mapToGlobal(QPoint(50, 100)));
  b.bar().OnTimer(2);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 1);
  QCursor::setPos(b.bar().mapToGlobal(down));
  int ticks = 0;
  // The limit keeps a timer that fails to stop from hanging the test; 12 items can never need 50
  // steps.
  while (b.bar().Timers().IsRunning(2) && ticks < 50) {
    b.bar().OnTimer(2);
    ++ticks;
  }
  EXPECT_FALSE(b.bar().Timers().IsRunning(2));  // stopped by itself
  const int last = b.bar().GetFirstVisibleItem();
  EXPECT_GT(last, 1);
  // The last item fits now: no further step is possible.
  EXPECT_EQ(b.bar().GetLastVisibleItem(), 11);
  // At the end of the list the release must not add its usual step.
  b.Release(down);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), last);
}

TEST(NavBarScroll, RealTimerRepeatsEvery300ms) {
  Bar b(NBS_DRAGITEMS, QSize(200, 250), Many(12));
  const QPoint down = b.bar().GetScrollButtons().down.q().center();
  QCursor::setPos(b.bar().mapToGlobal(down));
  b.Press(down);
  // Ticks are due at 300 and 600 ms and the next at 900, which leaves 150 ms to spare on either
  // side.
  QTest::qWait(750);  // two ticks
  b.Release(down);
  EXPECT_EQ(b.bar().GetFirstVisibleItem(), 3);  // two repeats and the release
}

TEST(NavBarPulse, TwelveTickCycleAndStillWithoutSelection) {
  Bar b;
  b.bar().SetSelectionPulse(100000);
  for (int i = 0; i < 5; ++i) b.bar().OnTimer(3);
  EXPECT_EQ(b.bar().GetPulseCounter(), 0);  // nothing selected: the counter stands still
  QTest::mouseClick(&b.bar(), Qt::LeftButton, {}, b.Icon(1));
  std::vector<int> seq;
  for (int i = 0; i < 24; ++i) {
    b.bar().OnTimer(3);
    seq.push_back(b.bar().GetPulseCounter());
  }
  // Ten steps up, one to -1 and one back to 0 make the twelve; 24 ticks prove that the cycle
  // repeats.
  const std::vector<int> want = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 0};
  EXPECT_EQ(seq, want);
  // The pulse hides the hover frame of the selected item.
  b.bar().SetHotItem(1, false);
  EXPECT_EQ(b.bar().GetHotItem(), -1);
  b.bar().SetHotItem(2, false);
  EXPECT_EQ(b.bar().GetHotItem(), 2);
}

namespace {
// Counts the bar's paints while a folder slide runs.
class SlideSpy : public QObject {
 public:
  // The filter only watches: it returns false, so each paint still reaches the bar. The spy is
  // declared after the bar's owner in the test, so it is destroyed first.
  explicit SlideSpy(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
  std::vector<QRect> rects;
};

struct Slide {
  Slide() : host(NBS_ANIMATE | NBS_DRAGITEMS, QSize(200, 500)) {
    for (int i = 0; i < 8; ++i) {
      host.bar.AppendFolder(QByteArray::number(i));
      host.bar.InsertItem(i, -1, "item", i % 6);
    }
    // With the slide off, choosing the starting folder runs no steps. The delay is set to 1 again
    // only after the window is shown, and the setup's notifications are cleared last.
    host.bar.slideDelay = -1;
    host.bar.SelectFolder(0);
    host.ShowAndWait();
    host.bar.slideDelay = 1;
    host.notes.clear();
  }
  NavHost host;
};
}  // namespace

TEST(NavBarSlide, EightFoldersHeight500FromZeroToOneTakes14PaintedSteps) {
  Slide s;
  SlideSpy spy(&s.host.bar);
  s.host.bar.SelectFolder(1);
  EXPECT_EQ(s.host.bar.GetLastSlideSteps(), 14);
  // Every step reached the screen while the slide ran, before SelectFolder's own repaint.
  ASSERT_EQ(spy.rects.size(), 14u);
  // Folder 1's button starts at 500 - 7 * 22 = 346 and ends at 368, while folder 0's button stays
  // put above. Only the strip from 22 to 368 is repainted at each step.
  for (const QRect& r : spy.rects) EXPECT_EQ(r, QRect(0, 22, 200, 368 - 22));
  EXPECT_EQ(s.host.Count(NBN_FOLDERCHANGED), 1);
  EXPECT_EQ(s.host.notes.size(), 1u);
  Settle();
  EXPECT_EQ(s.host.bar.GetCurrentFolder(), 1);
}

TEST(NavBarSlide, BackwardsAndOff) {
  Slide s;
  s.host.bar.SelectFolder(5);
  const int forward = s.host.bar.GetLastSlideSteps();
  EXPECT_GT(forward, 0);
  s.host.bar.SelectFolder(2);
  EXPECT_GT(s.host.bar.GetLastSlideSteps(), 0);
  s.host.bar.slideDelay = -1;  // negative turns the slide off
  s.host.bar.SelectFolder(4);
  EXPECT_EQ(s.host.bar.GetLastSlideSteps(), 0);
  // All three changes are notified, including the last, which ran without a slide.
  EXPECT_EQ(s.host.Count(NBN_FOLDERCHANGED), 3);
}

TEST(NavBarSlide, BlocksForItsStepsTimesTheDelay) {
  Slide s;
  qunsetenv("DRAVIK_SLIDE_DELAY_MS");
  s.host.bar.slideDelay = 20;
  QElapsedTimer t;
  t.start();
  s.host.bar.SelectFolder(1);
  const qint64 ms = t.elapsed();
  EXPECT_EQ(s.host.bar.GetLastSlideSteps(), 14);
  // 14 steps of 20 ms give at least 280 ms, all spent inside SelectFolder.
  EXPECT_GE(ms, 14 * 20);  // the pauses happened; an upper bound is not a test's business
}

TEST(NavBarSlide, WithoutAnimateFlagNoSlide) {
  NavHost host(NBS_DRAGITEMS);
  host.bar.AppendFolder("a");
  host.bar.AppendFolder("b");
  host.bar.SelectFolder(0);
  host.ShowAndWait();
  host.bar.SelectFolder(1);
  EXPECT_EQ(host.bar.GetLastSlideSteps(), 0);
}

TEST(NavBarItemPress, LostButtonUpEndsThePressWithoutNotifying) {
  Bar b;
  b.Press(b.Icon(0));
  b.Move(b.Empty(0));  // dragging
  // The release went elsewhere: the next move arrives without the button.
  QMouseEvent move(QEvent::MouseMove, QPointF(b.Icon(2)), b.bar().mapToGlobal(QPointF(b.Icon(2))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The event reports no button held, which is how the bar can tell that the release was lost. The
  // late release over item 2 must then neither move A nor count as a click.
  QApplication::sendEvent(&b.bar(), &move);
  QTest::mouseRelease(&b.bar(), Qt::LeftButton, {}, b.Icon(2));
  EXPECT_TRUE(b.host.notes.empty());
  EXPECT_EQ(b.host.Order(), "A B C D");
  // A full click afterwards shows that no part of the abandoned press or drag is left over.
  QTest::mouseClick(&b.bar(), Qt::LeftButton, {}, b.Icon(3));
  ASSERT_EQ(b.host.notes.size(), 1u);
  EXPECT_EQ(b.host.notes[0].code, NBN_ITEMCLICK);
  EXPECT_EQ(b.host.notes[0].info.index, 3);
}
