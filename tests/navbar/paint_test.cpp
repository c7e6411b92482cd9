// What the bar paints, read from grabbed pixels, and which pixels the hover,
// press and pulse looks repaint.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>

#include "navhost.h"
#include "platform/syscolors.h"
#include "testutil.h"

namespace {

QColor Border() { return GetSysColor(COLOR_BACKGROUND); }
QColor Face() { return GetSysColor(COLOR_BTNFACE); }
QColor Highlight() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
QColor Dark() { return GetSysColor(COLOR_3DDKSHADOW); }
const QColor kWhite(255, 255, 255);

QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

// Records the regions the bar paints.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
  QRegion All() const {
    QRegion r;
    for (const QRegion& x : regions) r += x;
    return r;
  }
  std::vector<QRegion> regions;
};

int Area(const QRegion& r) {
  int a = 0;
  for (const QRect& x : r) a += x.width() * x.height();
  return a;
}

struct Fixture {
  explicit Fixture(unsigned flags = NBS_DRAGITEMS | NBS_ANIMATE, QSize size = QSize(200, 500))
      : host(flags, size) {
    bar().AppendFolder("items");
    for (const char* t : {"A", "B", "C", "D"}) bar().InsertItem(0, -1, t, 0);
    bar().AppendFolder("empty");
    bar().AppendFolder("third");
    bar().slideDelay = -1;
    bar().SelectFolder(0);
    host.ShowAndWait();
  }
  CNavBarCtrl& bar() { return host.bar; }
  QImage Grab() {
    Settle();
    return bar().grab().toImage();
  }
  NavHost host;
};

}  // namespace

TEST(NavBarPaint, FolderButtonsNormalLook) {
  Fixture f;
  const QImage img = f.Grab();
  // The first button's top line lies above the client: row 0 is its light frame.
  EXPECT_EQ(At(img, 50, 0), Highlight());
  EXPECT_EQ(At(img, 0, 10), Highlight());
  EXPECT_EQ(At(img, 50, 10), Face());
  EXPECT_EQ(At(img, 50, 20), Border());   // bottom edge of the frame
  EXPECT_EQ(At(img, 199, 10), Border());  // right edge
  // Folder 1 at the bottom: its top line in the border colour, then the light frame.
  const navbar::Rc b = f.bar().GetFolderRect(1);
  EXPECT_EQ(b.top, 500 - 44);
  EXPECT_EQ(At(img, 0, b.top), Border());
  EXPECT_EQ(At(img, 199, b.top), Border());
  EXPECT_EQ(At(img, 50, b.top + 1), Highlight());
  EXPECT_EQ(At(img, 50, b.top + 2), Face());
}

TEST(NavBarPaint, EmptyFolderIsWhiteWithoutScrollButtons) {
  Fixture f;
  f.bar().SelectFolder(1);
  const QImage img = f.Grab();
  const navbar::Rc r = f.bar().GetContentRect();
  EXPECT_FALSE(f.bar().GetScrollButtons().upShown);
  EXPECT_FALSE(f.bar().GetScrollButtons().downShown);
  for (int y = r.top; y < r.bottom; y += 7) {
    for (int x = r.left; x < r.right; x += 5) ASSERT_EQ(At(img, x, y), kWhite) << x << "," << y;
  }
}

TEST(NavBarPaint, HotFolderLinesAndTheirRemoval) {
  Fixture f;
  const navbar::Rc b = f.bar().GetFolderRect(2);
  f.bar().SetHotFolder(2);
  QImage img = f.Grab();
  EXPECT_EQ(At(img, b.left, b.bottom - 1), Dark());
  EXPECT_EQ(At(img, b.right - 1, b.bottom - 1), Dark());
  EXPECT_EQ(At(img, b.right - 1, b.top + 1), Dark());
  EXPECT_EQ(At(img, b.left + 1, b.bottom - 2), Border());
  EXPECT_EQ(At(img, b.right - 2, b.top + 2), Border());
  EXPECT_EQ(At(img, b.left + 50, b.top + 5), Face());
  f.bar().SetHotFolder(-1);
  img = f.Grab();
  EXPECT_EQ(At(img, b.left, b.bottom - 1), Border());
  EXPECT_EQ(At(img, b.left + 1, b.bottom - 2), Face());
}

TEST(NavBarPaint, HotItemFrameRaisedAndSunken) {
  Fixture f;
  const navbar::Rc fr = f.bar().GetIconRect(1).inflated(1, 1);
  f.bar().SetHotItem(1, false);
  QImage img = f.Grab();
  EXPECT_EQ(At(img, fr.left, fr.top), Face());
  EXPECT_EQ(At(img, fr.right - 1, fr.bottom - 1), Dark());
  EXPECT_EQ(At(img, fr.right - 1, fr.top), Dark());  // the top-right corner belongs to the dark side
  f.bar().SetHotItem(1, true);
  img = f.Grab();
  EXPECT_EQ(At(img, fr.left, fr.top), Dark());
  EXPECT_EQ(At(img, fr.right - 1, fr.bottom - 1), Face());
  f.bar().SetHotItem(-1, false);
  img = f.Grab();
  EXPECT_EQ(At(img, fr.left, fr.top), kWhite);
  EXPECT_EQ(At(img, fr.right - 1, fr.bottom - 1), kWhite);
}

TEST(NavBarPaint, PressedFolderButton) {
  Fixture f;
  const navbar::Rc b = f.bar().GetFolderRect(2);
  QTest::mousePress(&f.bar(), Qt::LeftButton, {}, b.q().center());
  QImage img = f.Grab();
  EXPECT_EQ(At(img, b.left, b.top), Border());          // top line (from left + 1; left pixel as before)
  EXPECT_EQ(At(img, b.left, b.top + 1), Dark());        // outer frame
  EXPECT_EQ(At(img, b.left + 1, b.top + 2), Border());  // inner frame
  EXPECT_EQ(At(img, b.right - 1, b.bottom - 1), Highlight());
  EXPECT_EQ(At(img, b.right - 2, b.bottom - 2), Face());
  QTest::mouseRelease(&f.bar(), Qt::LeftButton, {}, QPoint(100, 200));
  img = f.Grab();
  EXPECT_EQ(At(img, b.left, b.top + 1), Highlight());
}

TEST(NavBarPaint, MarkSelectionKeepsASunkenFrame) {
  Fixture f(NBS_MARKSELECTION);
  const navbar::Rc fr = f.bar().GetIconRect(2).inflated(1, 1);
  QTest::mouseClick(&f.bar(), Qt::LeftButton, {}, fr.q().center());
  QImage img = f.Grab();
  EXPECT_EQ(At(img, fr.left, fr.top), Dark());
  EXPECT_EQ(At(img, fr.right - 1, fr.bottom - 1), Face());
  // Hovering the selected item draws no frame over it.
  f.bar().SetHotItem(2, false);
  EXPECT_EQ(f.bar().GetHotItem(), -1);
  // Selecting another item moves the frame.
  const navbar::Rc fr0 = f.bar().GetIconRect(0).inflated(1, 1);
  QTest::mouseClick(&f.bar(), Qt::LeftButton, {}, fr0.q().center());
  img = f.Grab();
  EXPECT_EQ(At(img, fr0.left, fr0.top), Dark());
  EXPECT_EQ(At(img, fr.left, fr.top), kWhite);
}

TEST(NavBarPaint, ScrollButtonsAndPartlyVisibleItems) {
  Fixture f(NBS_DRAGITEMS, QSize(200, 200));
  for (int i = 0; i < 6; ++i) f.bar().InsertItem(0, -1, "more", 1);
  f.bar().SelectFolder(0);
  QImage img = f.Grab();
  const navbar::ScrollButtons& sb = f.bar().GetScrollButtons();
  ASSERT_TRUE(sb.downShown);
  EXPECT_FALSE(sb.upShown);
  EXPECT_EQ(sb.down.width(), 17);
  // The arrow's tip in black at the centre column of the down button.
  bool black = false;
  for (int y = sb.down.top; y < sb.down.bottom; ++y) black |= At(img, sb.down.left + 8, y) == QColor(0, 0, 0);
  EXPECT_TRUE(black);
  // The up-button place is white while the first item is on top.
  EXPECT_EQ(At(img, sb.up.left + 8, sb.up.top + 8), kWhite);
  // Items past the content's bottom are not drawn: the row under the content is the next button.
  const navbar::Rc r = f.bar().GetContentRect();
  EXPECT_EQ(At(img, 100, r.bottom), Border());
}

TEST(NavBarPaint, HoverAndPulseRepaintOnlyTheirPixels) {
  Fixture f;
  f.bar().SetSelectionPulse(0);
  PaintSpy spy(&f.bar());
  Settle();
  spy.regions.clear();
  f.bar().SetHotItem(1, false);
  Settle();
  const navbar::Rc fr = f.bar().GetIconRect(1).inflated(1, 1);
  ASSERT_FALSE(spy.regions.empty());
  EXPECT_TRUE(QRegion(fr.q()).contains(spy.All().boundingRect()));
  EXPECT_LE(Area(spy.All()), 2 * (fr.width() + fr.height()));

  spy.regions.clear();
  f.bar().SetHotFolder(2);
  Settle();
  const navbar::Rc b = f.bar().GetFolderRect(2);
  EXPECT_TRUE(QRegion(b.q()).contains(spy.All().boundingRect()));
  EXPECT_LE(Area(spy.All()), 2 * (b.width() + b.height()));

  // The pulse repaints the selected icon's area only.
  QTest::mouseClick(&f.bar(), Qt::LeftButton, {}, f.bar().GetIconRect(0).q().center());
  f.bar().SetSelectionPulse(100000);
  Settle();
  spy.regions.clear();
  do f.bar().OnTimer(3);
  while (f.bar().GetPulseCounter() != 0);
  Settle();
  const navbar::Rc icon = f.bar().GetIconRect(0);
  EXPECT_TRUE(QRegion(icon.inflated(2, 2).q()).contains(spy.All().boundingRect()));
}

TEST(NavBarPaint, PulseDrawsTheIconShifted) {
  Fixture f;
  f.bar().SetSelectionPulse(100000);  // running, ticks driven by hand
  const navbar::Rc icon = f.bar().GetIconRect(0);
  const QImage rest = f.Grab();
  QTest::mouseClick(&f.bar(), Qt::LeftButton, {}, icon.q().center());
  ASSERT_EQ(f.bar().GetSelectedItem(), 0);
  const int start = f.bar().GetPulseCounter();
  // Counter from its start value to 0: 0 is the tick shifted left and down.
  std::vector<int> counters;
  do {
    f.bar().OnTimer(3);
    counters.push_back(f.bar().GetPulseCounter());
  } while (f.bar().GetPulseCounter() != 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(counters.size(), 12u);
  QImage img = f.Grab();
  // The icon's top-left pixel now sits one left, one down.
  const QRect ir = icon.q();
  const QImage moved = img.copy(ir.translated(-1, 1));
  EXPECT_EQ(moved, rest.copy(ir));
  f.bar().OnTimer(3);  // 1: at rest
  img = f.Grab();
  EXPECT_EQ(img.copy(ir), rest.copy(ir));
  f.bar().OnTimer(3);  // 2: right and down
  img = f.Grab();
  EXPECT_EQ(img.copy(ir.translated(1, 1)), rest.copy(ir));
}
