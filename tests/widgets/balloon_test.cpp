#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "testutil.h"
#include "widgets/BalloonWnd.h"

namespace {

// Waits (processing events) until cond holds; fails the test when it never does.

struct ExtentCase {
  const char* name;
  int x, y, refWidth, charWidth, lineHeight;
  qint64 bytes;
  bool above;
  QRect expected;  // left, top, width, height
  int extraLines;
};

class BalloonExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(BalloonExtentTest, SizesAndClamps) {
  const ExtentCase& c = GetParam();
  const BalloonExtent e =
      ComputeBalloonExtent(c.x, c.y, c.refWidth, c.charWidth, c.lineHeight, c.bytes, c.above);
  EXPECT_EQ(e.rect, c.expected);
  EXPECT_EQ(e.extraLines, c.extraLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalloonExtentTest,
    ::testing::Values(
        // 16 bytes at 12 pixels against 280: 192 wide centred on x, six lines tall, above the point.
        ExtentCase{"OneLine", 400, 300, 280, 12, 16, 16, true, QRect(304, 300 - 96, 192, 96), 0},
        ExtentCase{"OneLineBelow", 400, 300, 280, 12, 16, 16, false, QRect(304, 300, 192, 96), 0},
        // Odd text width: each half truncated toward zero.
        ExtentCase{"OddWidth", 100, 200, 280, 11, 10, 3, true, QRect(83, 140, 33, 60), 0},
        // Wider than the reference: exactly the reference width, one more line per whole width.
        ExtentCase{"Wraps", 400, 300, 280, 12, 16, 30, true, QRect(260, 300 - 112, 280, 112), 1},
        ExtentCase{"WrapsTwice", 400, 300, 280, 12, 16, 47, true, QRect(260, 300 - 128, 280, 128), 2},
        // Just the reference width is already one extra line.
        ExtentCase{"ExactlyReference", 400, 300, 192, 12, 16, 16, true, QRect(304, 300 - 112, 192, 112), 1},
        // Near the left and top edges the near sides are clamped at 0; the far sides stay.
        ExtentCase{"ClampLeft", 50, 300, 280, 12, 16, 16, true, QRect(0, 204, 146, 96), 0},
        ExtentCase{"ClampTop", 400, 40, 280, 12, 16, 16, true, QRect(304, 0, 192, 40), 0},
        // A reference without width does not divide by zero: one line.
        ExtentCase{"NoReferenceWidth", 400, 300, 0, 12, 16, 16, true, QRect(304, 204, 192, 96), 0},
        ExtentCase{"EmptyText", 400, 300, 280, 12, 16, 0, true, QRect(400, 204, 0, 96), 0}),
    [](const ::testing::TestParamInfo<ExtentCase>& i) { return std::string(i.param.name); });

TEST(BalloonShape, AboveHasTailAtTheBottomReachingThePoint) {
  const BalloonShape s = ComputeBalloonShape(192, 96, true);
  EXPECT_EQ(s.body, QRect(0, 0, 192, 72));
  EXPECT_EQ(s.corner, QSize(34, 24));
  EXPECT_EQ(s.textArea, QRect(19, 9, 172 - 19, 67 - 9));
  ASSERT_EQ(s.tail.size(), 3);
  EXPECT_EQ(s.tail[1], QPoint(124, 96));  // the tip, on the window's bottom edge
  const QRegion r = BalloonRegion(s);
  EXPECT_TRUE(r.contains(QPoint(96, 36)));    // body centre
  EXPECT_FALSE(r.contains(QPoint(0, 0)));     // cut off by the rounded corner
  EXPECT_FALSE(r.contains(QPoint(191, 71)));  // the other corner
  EXPECT_TRUE(r.contains(QPoint(150, 75)));   // tail below the body
  EXPECT_FALSE(r.contains(QPoint(20, 85)));   // beside the tail, below the body
  EXPECT_TRUE(r.contains(QPoint(126, 93)));   // near the tip
}

TEST(BalloonShape, BelowMirrorsTheTailToTheTop) {
  const BalloonShape s = ComputeBalloonShape(200, 100, false);
  EXPECT_EQ(s.body, QRect(0, 25, 200, 75));
  EXPECT_EQ(s.textArea, QRect(20, 30, 160, 60));
  EXPECT_EQ(s.tail[1], QPoint(70, 0));
  const QRegion r = BalloonRegion(s);
  EXPECT_TRUE(r.contains(QPoint(100, 60)));
  EXPECT_TRUE(r.contains(QPoint(60, 15)));    // tail above the body
  EXPECT_FALSE(r.contains(QPoint(150, 10)));  // beside the tail
  EXPECT_FALSE(r.contains(QPoint(0, 99)));
}

TEST(BalloonShape, DegenerateSizesGiveNoBody) {
  EXPECT_TRUE(RoundRectRegion(QRect(0, 0, 0, 10), QSize(2, 2)).isEmpty());
  const BalloonShape s = ComputeBalloonShape(0, 0, true);
  EXPECT_TRUE(BalloonRegion(s).isEmpty());
}

// Widget tests: real balloons on the offscreen platform.
class BalloonWidget : public ::testing::Test {
 protected:
  void TearDown() override {
    if (CBalloonWnd* b = CBalloonWnd::Current()) b->close();
    EXPECT_EVENTUALLY(!CBalloonWnd::IsShown());
  }
  CBalloonWnd* show(const char* utf8 = "请选择一个用户！", int seconds = 1, bool above = true) {
    return ShowBalloon(400, 300, QRect(0, 0, 280, 100), 12, 16, gbk(utf8), QFont("Arial", 10), seconds,
                       above);
  }
};

TEST_F(BalloonWidget, ShowsShapedWithoutTakingTheFocus) {
  QLineEdit edit;
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  EXPECT_EVENTUALLY(edit.hasFocus());

  QPointer<CBalloonWnd> b = show();
  ASSERT_TRUE(b);
  EXPECT_TRUE(CBalloonWnd::IsShown());
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->geometry(), QRect(304, 204, 192, 96));
  EXPECT_EQ(b->mask(), BalloonRegion(ComputeBalloonShape(192, 96, true)));
  EXPECT_TRUE(b->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(b->windowFlags() & Qt::WindowStaysOnTopHint);
  QTest::qWait(50);
  EXPECT_TRUE(edit.hasFocus());
  EXPECT_NE(QApplication::activeWindow(), b.data());
}

TEST_F(BalloonWidget, PaintsTooltipBodyFrameIconAndCentredText) {
  QPointer<CBalloonWnd> b = show();
  ASSERT_TRUE(b);
  const QImage img = b->grab().toImage();
  SaveShot(img, QStringLiteral("users_balloon_above"));
  const BalloonShape& s = b->shape();
  // Inside the body, away from text and icon: the tooltip colour.
  EXPECT_EQ(img.pixel(96, s.body.bottom() - 3), qRgb(255, 255, 225));
  // The body's top edge in the middle is the frame.
  EXPECT_EQ(img.pixel(96, 0), qRgb(0, 0, 0));
  // The short message fits on one line: centred in the text area itself.
  EXPECT_FALSE(b->textWrapped());
  EXPECT_EQ(b->textDrawRect(), s.textArea);
  // The stop icon at 5% of the text area's width, at its top: not background.
  const int ix = int((s.textArea.right() + 1 - s.textArea.left()) * 0.05);
  bool iconDrawn = false;
  for (int dy = 0; dy < 16 && !iconDrawn; ++dy)
    for (int dx = 0; dx < 16 && !iconDrawn; ++dx)
      iconDrawn = img.pixel(ix + dx, s.textArea.top() + dy) != qRgb(255, 255, 225) &&
                  img.pixel(ix + dx, s.textArea.top() + dy) != qRgb(0, 0, 0);
  EXPECT_TRUE(iconDrawn);
}

TEST_F(BalloonWidget, LongTextIsWrappedBelowTheIcon) {
  QPointer<CBalloonWnd> b = show("用户已经存在，请重新输入新的用户名！");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width(), 280);
  EXPECT_EQ(b->height(), 7 * 16);
  SaveShot(b->grab(), QStringLiteral("users_balloon_wrapped"));
  EXPECT_TRUE(b->textWrapped());
  EXPECT_EQ(b->textDrawRect().top(), b->shape().textArea.top() + 16);
  b->grab();  // a repaint draws in the same place
  EXPECT_EQ(b->textDrawRect().top(), b->shape().textArea.top() + 16);
}

TEST_F(BalloonWidget, OneAtATimeAndTheNextAfterItClosed) {
  QPointer<CBalloonWnd> first = show("first");
  ASSERT_TRUE(first);
  EXPECT_EQ(show("second"), nullptr);
  EXPECT_EQ(CBalloonWnd::Current(), first.data());
  EXPECT_EQ(first->text(), QByteArray("first"));
  first->close();
  EXPECT_EVENTUALLY(!first);
  EXPECT_FALSE(CBalloonWnd::IsShown());
  QPointer<CBalloonWnd> third = show("third");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->text(), QByteArray("third"));
}

TEST_F(BalloonWidget, ClosesByItselfAfterTheDisplayTime) {
  QElapsedTimer t;
  t.start();
  QPointer<CBalloonWnd> b = show("x", 1);
  ASSERT_TRUE(b);
  QTest::qWait(700);
  EXPECT_TRUE(b) << "closed before its second";
  EXPECT_EVENTUALLY_WITHIN(!b, 3000);
  EXPECT_GE(t.elapsed(), 1000);
  EXPECT_FALSE(CBalloonWnd::IsShown());
}

TEST_F(BalloonWidget, ClosesOnAnyClick) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
    QPointer<CBalloonWnd> b = show("x", 10);
    ASSERT_TRUE(b);
    QTest::mouseClick(b.data(), button, {}, QPoint(b->width() / 2, b->height() / 4));
    EXPECT_EVENTUALLY(!b);
    EXPECT_FALSE(CBalloonWnd::IsShown());
  }
}

TEST_F(BalloonWidget, LeavingTheProgramClosesIt) {
  QPointer<CBalloonWnd> b = show("x", 10);
  ASSERT_TRUE(b);
  // The offscreen platform never deactivates the program by itself; the
  // signal is what the platform sends when the user switches away.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(b);
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(CBalloonWnd::IsShown());  // cleared at once
  EXPECT_EVENTUALLY(!b);
}

}  // namespace
