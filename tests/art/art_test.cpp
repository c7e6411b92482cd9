// The pictures the program ships (drawn by tools/make-art): the splash
// picture is cut cleanly along its outline, and the navigation icons show the
// same picture in both sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "navbar/ImageList.h"

namespace {

const QRgb kKey = qRgb(255, 0, 255);

// Within this distance of the key a pixel looks magenta but is not the key,
// so the splash window keeps it: a speck along the cut.
bool NearKey(QRgb p) {
  if (p == kKey) return false;
  const int dr = 255 - qRed(p), dg = qGreen(p), db = 255 - qBlue(p);
  return std::sqrt(double(dr * dr + dg * dg + db * db)) < 128;
}

// An icon at the small size on a neutral grey, so that its transparent
// parts compare alike.
QImage OnGrey(const QPixmap& pm, int side) {
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(QColor(128, 128, 128));
  QPainter p(&img);
  // QImage's smooth scaling averages the pixels it drops.
  p.drawImage(0, 0, pm.toImage().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return img;
}

// Mean colour distance of two images of the same size.
double Distance(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  }
  return sum / (a.width() * a.height());
}

}  // namespace

TEST(SplashArt, NoMagentaSpecksAlongTheCut) {
  const QImage img =
      QImage(QStringLiteral(":/res/images/splash_157.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), QSize(565, 403));
  int specks = 0, key = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      specks += NearKey(img.pixel(x, y));
      key += img.pixel(x, y) == kKey;
    }
  }
  EXPECT_EQ(specks, 0);
  EXPECT_GT(key, 0);  // there is a cut
}

TEST(NavigationArt, LargeAndSmallIconsShowTheSamePictureByIndex) {
  // The lists as the frame makes them from bitmaps 134 and 135.
  const CImageList large =
      CImageList::FromStrip(QImage(QStringLiteral(":/res/images/bmp_134.png")), 32, qRgb(128, 128, 128));
  const CImageList small =
      CImageList::FromStrip(QImage(QStringLiteral(":/res/images/bmp_135.png")), 16, qRgb(0, 128, 128));
  ASSERT_EQ(large.GetImageCount(), 7);
  ASSERT_EQ(small.GetImageCount(), 12);
  for (int i = 0; i < large.GetImageCount(); ++i) {
    const QImage big = OnGrey(large.Image(i), 16);
    double same = 0, other = 1e9;
    for (int j = 0; j < small.GetImageCount(); ++j) {
      const double d = Distance(big, OnGrey(small.Image(j), 16));
      if (j == i) same = d;
      else other = std::min(other, d);
    }
    // Of all small icons the one of the same index is the most like the
    // large one: the same picture drawn at half the size.
    EXPECT_LT(same, other) << "large icon " << i << ": " << same << " against the nearest other " << other;
  }
}
