#include <gtest/gtest.h>
#include "testutil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include "platform/syscolors.h"
#include "splash/FadeSplash.h"

namespace {

constexpr QRgb kKey = RGB(255, 0, 255);
constexpr QRgb kInk = RGB(10, 20, 30);

// A picture from rows of 'K' (key) and 'o' (opaque).
QImage picture(const std::vector<std::string>& rows) {
  const int h = int(rows.size());
  const int w = int(rows.front().size());
  QImage img(w, h, QImage::Format_RGB32);
  int y = 0;
  for (const std::string& r : rows) {
    for (int x = 0; x < w; ++x) img.setPixel(x, y, r[x] == 'K' ? kKey : kInk);
    ++y;
  }
  return img;
}

struct RunCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<QRect> runs;
};

class OutlineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(OutlineRuns, FollowThePictureRowByRow) {
  const RunCase& c = GetParam();
  const QImage img = picture(c.rows);
  const std::vector<QRect> runs = SplashOutlineRuns(img, kKey);
  EXPECT_EQ(runs, c.runs);
  // The region holds exactly the opaque pixels.
  const QRegion region = SplashOutline(runs);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      EXPECT_EQ(region.contains(QPoint(x, y)), img.pixel(x, y) != kKey) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineRuns,
    ::testing::Values(
        // No key pixel: one full-width run per row, a rectangular outline.
        RunCase{"NoKey", {"ooo", "ooo"}, {QRect(0, 0, 3, 1), QRect(0, 1, 3, 1)}},
        // All key: nothing.
        RunCase{"AllKey", {"KKK", "KKK"}, {}},
        // A key pixel in the last column is outside; an opaque one there is inside.
        RunCase{"KeyInLastColumn", {"ooK", "ooo"}, {QRect(0, 0, 2, 1), QRect(0, 1, 3, 1)}},
        // A single opaque pixel in the last column: a run of width 1 in that row only.
        RunCase{"LastPixelAlone", {"KKo", "KKK"}, {QRect(2, 0, 1, 1)}},
        // Several runs in a row; runs never continue into the next row.
        RunCase{"SeveralRuns", {"KooKo", "oKKKK"}, {QRect(1, 0, 2, 1), QRect(4, 0, 1, 1), QRect(0, 1, 1, 1)}},
        RunCase{"OpaqueAtRowStart", {"oKK"}, {QRect(0, 0, 1, 1)}}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

TEST(SplashOutline, KeyIsMatchedExactly) {
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, kKey);
  img.setPixel(1, 0, RGB(254, 0, 255));  // near the key is still picture
  EXPECT_EQ(SplashOutlineRuns(img, kKey), (std::vector<QRect>{QRect(1, 0, 1, 1)}));
}

TEST(SplashPosition, CentresOnScreenOrOwner) {
  // On the screen, halves truncated toward zero: a picture wider than the
  // screen starts at a negative x and is cut at the screen's edge.
  EXPECT_EQ(SplashPosition(8, QSize(565, 403), QSize(500, 400), QRect()), QPoint(-32, -1));
  EXPECT_EQ(SplashPosition(15, QSize(565, 403), QSize(1024, 749), QRect()), QPoint(229, 173));
  // On the owner's window rectangle when bit 8 is not set.
  EXPECT_EQ(SplashPosition(16, QSize(100, 50), QSize(1024, 768), QRect(100, 50, 301, 200)), QPoint(200, 125));
  EXPECT_EQ(SplashPosition(8 | 16, QSize(100, 50), QSize(1000, 500), QRect(100, 50, 300, 200)),
            QPoint(450, 225));
  EXPECT_EQ(SplashPosition(1 | 2, QSize(100, 50), QSize(1000, 500), QRect(100, 50, 300, 200)), QPoint(0, 0));
}

QImage splashPicture() {
  QImage img(QStringLiteral(":/res/images/splash_157.png"));
  return img;
}

TEST(SplashPicture, Bitmap157IsOursWithAShapedOutline) {
  const QImage img = splashPicture();
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(565, 403));
  const QRegion outline = SplashOutline(SplashOutlineRuns(img, kKey));
  EXPECT_FALSE(outline.isEmpty());
  EXPECT_NE(outline, QRegion(img.rect())) << "the outline should not be a plain rectangle";
  EXPECT_FALSE(outline.contains(QPoint(0, 0)));
  EXPECT_TRUE(outline.contains(QPoint(282, 200)));
}

TEST(SplashWidget, CreateAndPictureShapeTheWindow) {
  auto* s = new CFadeSplash;
  QPointer<CFadeSplash> guard(s);
  ASSERT_TRUE(s->CreateSplash(nullptr, nullptr, 100, 15));
  EXPECT_TRUE(s->windowFlags() & Qt::Tool);
  EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(s->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(s->isVisible());
  EXPECT_FALSE(s->SetPicture(4711, 255, 0, 255)) << "no such bitmap";
  ASSERT_TRUE(s->SetPicture(157, 255, 0, 255));
  EXPECT_EQ(s->pictureSize(), QSize(565, 403));
  EXPECT_EQ(s->position(), QPoint((GetSystemMetrics(SM_CXFULLSCREEN) - 565) / 2,
                                  (GetSystemMetrics(SM_CYFULLSCREEN) - 403) / 2));
  EXPECT_EQ(s->mask(), SplashOutline(SplashOutlineRuns(splashPicture(), kKey)));
  // Without a key colour the window stays rectangular.
  ASSERT_TRUE(s->SetPicture(157, -1, 0, 255));
  EXPECT_FALSE(s->hasKeyColour());
  EXPECT_TRUE(s->mask().isEmpty());
  delete s;
}

TEST(SplashWidget, FadesInStaysFadesOutAndDeletesItself) {
  QWidget other;
  auto* s = new CFadeSplash;
  QPointer<CFadeSplash> guard(s);
  ASSERT_TRUE(s->CreateSplash(&other, nullptr, 300, 15));
  ASSERT_TRUE(s->SetPicture(157, 255, 0, 255));
  QElapsedTimer t;
  t.start();
  s->ShowSplash();
  EXPECT_GE(t.elapsed(), CFadeSplash::kFadeInMs);  // the blend blocks like the system's
  EXPECT_GE(s->lastFadeMs(), CFadeSplash::kFadeInMs);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->windowOpacity(), 1.0);
  EXPECT_EQ(s->geometry(), QRect(s->position(), QSize(565, 403)));
  EXPECT_TRUE(s->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(s->timerRunning());
  const QImage shot = s->grab().toImage();
  SaveShot(shot, QStringLiteral("splash_shown"));
  EXPECT_EQ(shot.pixel(282, 200), splashPicture().pixel(282, 200));
  // The timer hides it with the short blend, then the object goes.
  EXPECT_EVENTUALLY(!guard);
}

TEST(SplashWidget, WithoutFadeBitsItShowsAndHidesAtOnce) {
  auto* s = new CFadeSplash;
  QPointer<CFadeSplash> guard(s);
  ASSERT_TRUE(s->CreateSplash(nullptr, nullptr, 0, 8));
  ASSERT_TRUE(s->SetPicture(157, 255, 0, 255));
  QElapsedTimer t;
  t.start();
  s->ShowSplash();
  EXPECT_LT(t.elapsed(), CFadeSplash::kFadeInMs);
  EXPECT_TRUE(s->isVisible());
  // Timeout 0: no timer; it stays until hidden.
  EXPECT_FALSE(s->timerRunning());
  QTest::qWait(300);
  ASSERT_TRUE(guard);
  EXPECT_TRUE(s->isVisible());
  s->HideSplash();
  EXPECT_EQ(s->lastFadeMs(), 0);
  EXPECT_FALSE(s->isVisible());
  EXPECT_EVENTUALLY(!guard);
}

TEST(SplashWidget, FadeOutTakesTheShortBlend) {
  auto* s = new CFadeSplash;
  QPointer<CFadeSplash> guard(s);
  ASSERT_TRUE(s->CreateSplash(nullptr, nullptr, 0, 2 | 8));
  ASSERT_TRUE(s->SetPicture(157, 255, 0, 255));
  s->ShowSplash();
  QElapsedTimer t;
  t.start();
  s->HideSplash();
  EXPECT_GE(t.elapsed(), CFadeSplash::kFadeOutMs);
  EXPECT_LT(t.elapsed(), CFadeSplash::kFadeInMs);
  EXPECT_EVENTUALLY(!guard);
}

TEST(SplashWidget, PressHidesOnlyWithStyleBit32) {
  for (int style : {8, 8 | 32}) {
    auto* s = new CFadeSplash;
    QPointer<CFadeSplash> guard(s);
    ASSERT_TRUE(s->CreateSplash(nullptr, nullptr, 0, style));
    ASSERT_TRUE(s->SetPicture(157, 255, 0, 255));
    s->ShowSplash();
    QTest::mouseClick(s, Qt::RightButton, {}, QPoint(282, 200));
    QTest::qWait(50);
    if (style & 32) {
      EXPECT_FALSE(guard) << "a press with bit 32 hides and deletes it";
    } else {
      ASSERT_TRUE(guard);
      EXPECT_TRUE(s->isVisible());
      QTest::keyClick(s, Qt::Key_Space);
      QTest::qWait(20);
      ASSERT_TRUE(guard);
      delete s;
    }
  }
}

TEST(SplashWidget, AnAllKeyPictureShowsNothing) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(kKey);
  auto* s = new CFadeSplash;
  QPointer<CFadeSplash> guard(s);
  ASSERT_TRUE(s->CreateSplash(nullptr, nullptr, 50, 15));
  ASSERT_TRUE(s->SetPicture(img, 255, 0, 255));
  EXPECT_TRUE(s->outline().isEmpty());
  s->ShowSplash();
  EXPECT_FALSE(s->isVisible());
  EXPECT_EVENTUALLY(!guard);  // the timer still ends it
}

TEST(SplashWidget, CentresOnTheOwnerWithBit16) {
  QWidget owner;
  owner.setGeometry(100, 80, 400, 300);
  auto* s = new CFadeSplash;
  ASSERT_TRUE(s->CreateSplash(&owner, nullptr, 0, 16));
  QImage img(100, 50, QImage::Format_RGB32);
  img.fill(kInk);
  ASSERT_TRUE(s->SetPicture(img, 255, 0, 255));
  const QRect o = owner.frameGeometry();
  EXPECT_EQ(s->position(), QPoint(o.left() + (o.width() - 100) / 2, o.top() + (o.height() - 50) / 2));
  EXPECT_EQ(s->mask(), QRegion(0, 0, 100, 50));
  delete s;
}

}  // namespace
