/*
 * Tests the drawing code of the gradient and the embossed button at two levels. The helper
 * functions are called directly and compared with worked numbers for row colours, font heights and
 * layer offsets. The painting is then checked by its pixels, in an image for the gradient and in a
 * grab of a real button for the caption. The button test builds widgets, so a QApplication must
 * already exist when it runs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include "platform/syscolors.h"
#include "widgets/EmbossButton.h"
#include "widgets/Gradient.h"

TEST(Gradient, WorkedExamples) {
  // Both ends count, so 0 to 100 gives 101 rows. Channels are cut down, not rounded: red in row 50
  // is 212 + 43 / 2 = 233.5, stored as 233.
  const auto rows = GradientRows(0, 100, qRgb(212, 208, 200), qRgb(255, 255, 255));
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[0], qRgb(212, 208, 200));
  EXPECT_EQ(rows[50], qRgb(233, 231, 227));
  EXPECT_EQ(rows[100], qRgb(255, 254, 255));
  // A rectangle 0 pixels high paints one row in the top colour; an inverted one nothing.
  EXPECT_EQ(GradientRows(7, 7, qRgb(1, 2, 3), qRgb(200, 200, 200)), std::vector<QRgb>{qRgb(1, 2, 3)});
  EXPECT_TRUE(GradientRows(8, 7, qRgb(1, 2, 3), qRgb(200, 200, 200)).empty());
}

TEST(Gradient, FillsRowsOfTheGivenWidth) {
  QImage img(40, 101, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&img);
    FillVerticalGradient(p, WinRect{0, 0, 30, 100}, qRgb(212, 208, 200), qRgb(255, 255, 255));
  }
  EXPECT_EQ(img.pixel(0, 50), qRgb(233, 231, 227));
  // The right edge is exclusive and the bottom inclusive: column 29 and row 100 are painted,
  // column 30 stays black.
  EXPECT_EQ(img.pixel(29, 100), qRgb(255, 254, 255));
  EXPECT_EQ(img.pixel(30, 50), qRgb(0, 0, 0));
}

// The smaller of W/cx and H/cy decides: in the first row 94/40 = 2.35 loses to 22/16 = 1.375.
struct EmbossFitRow {
  int height, W, H, cx, cy, expected;
};

const EmbossFitRow kEmbossFitRows[] = {
    {-14, 94, 22, 40, 16, -20},  // height limits: MulDiv(-14,22,16) = -19, minus 1
    {-14, 44, 40, 80, 16, -9},   // width limits: MulDiv(-14,44,80) = -8 (-7.7), minus 1
    {0, 44, 40, 80, 16, 10},     // height 0 counts as 20: MulDiv(20,44,80) = 11, minus 1
    {-12, 60, 12, 60, 12, -13},  // exact fit: the height only shrinks by the 1
};

class EmbossFit : public ::testing::TestWithParam<EmbossFitRow> {};

TEST_P(EmbossFit, ScalesByTheSmallerRatio) {
  const EmbossFitRow& r = GetParam();
  EXPECT_EQ(EmbossFitHeight(r.height, r.W, r.H, r.cx, r.cy), r.expected);
}

INSTANTIATE_TEST_SUITE_P(EmbossButton, EmbossFit, ::testing::ValuesIn(kEmbossFitRows),
                         [](const ::testing::TestParamInfo<EmbossFitRow>& i) {
                           // Test names allow no minus sign, hence the negated height; the first
                           // row becomes height14_in_94x22. Two rows with the same height, W and H
                           // would clash.
                           return "height" + std::to_string(-i.param.height) + "_in_" +
                                  std::to_string(i.param.W) + "x" + std::to_string(i.param.H);
                         });

TEST(EmbossButton, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(-14, 22, 16), -19);
  // 3.5 becomes 4; plain integer division would give 3.
  EXPECT_EQ(MulDiv(7, 1, 2), 4);
  EXPECT_EQ(MulDiv(-7, 1, 2), -4);
}

TEST(EmbossButton, LayersMirrorWhenPressed) {
  const auto up = EmbossLayers(false);
  const auto down = EmbossLayers(true);
  EXPECT_EQ(up[0].sysColor, COLOR_3DDKSHADOW);
  EXPECT_EQ(up[1].sysColor, COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(up[2].sysColor, COLOR_BTNSHADOW);
  EXPECT_EQ(up[3].sysColor, COLOR_3DLIGHT);
  EXPECT_EQ(up[0].offsets[0].dx, -2);
  EXPECT_EQ(up[0].offsets[0].dy, 2);
  EXPECT_EQ(up[1].offsets[0].dx, 1);
  EXPECT_EQ(up[1].offsets[0].dy, -2);
  EXPECT_EQ(up[3].offsets[2].dx, -1);
  for (int l = 0; l < 4; ++l)
    for (int o = 0; o < 3; ++o) {
      EXPECT_EQ(down[l].offsets[o].dx, -up[l].offsets[o].dx);
      EXPECT_EQ(down[l].offsets[o].dy, -up[l].offsets[o].dy);
    }
}

TEST(EmbossButton, FocusedCaptionIsBlue) {
  QWidget host;
  host.resize(200, 80);
  auto* b = new CEmbossButton(QString::fromUtf8("查看"), &host);
  b->setGeometry(10, 10, 120, 40);
  host.show();
  b->setFocus();
  QCoreApplication::processEvents();
  const QImage focused = b->grab().toImage();
  // Only exact matches count, so blended edge pixels are left out.
  int blue = 0;
  for (int y = 0; y < focused.height(); ++y)
    for (int x = 0; x < focused.width(); ++x)
      if (focused.pixel(x, y) == qRgb(0, 120, 255)) ++blue;
  EXPECT_GT(blue, 20);
  b->clearFocus();
  QCoreApplication::processEvents();
  const QImage plain = b->grab().toImage();
  int blue2 = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) == qRgb(0, 120, 255)) ++blue2;
  EXPECT_EQ(blue2, 0);
}
