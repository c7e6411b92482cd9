// The frame's caption band and borders, and the splitter's band, bars and tracker.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QtTest/QTest>

#include "app/FrameChrome.h"
#include "app/FrameSplitter.h"
#include "platform/syscolors.h"

TEST(Chrome, GeometryOfBandBordersAndCaption) {
  const ChromeGeometry g = ComputeChrome(800, 600, 4, 22);
  EXPECT_TRUE(g.paint.contains(QPoint(400, 0)));
  EXPECT_TRUE(g.paint.contains(QPoint(400, 19)));
  EXPECT_FALSE(g.paint.contains(QPoint(400, 20)));   // the band ends 2 above yM
  EXPECT_TRUE(g.paint.contains(QPoint(2, 300)));     // left border
  EXPECT_TRUE(g.paint.contains(QPoint(797, 300)));   // right border
  EXPECT_TRUE(g.paint.contains(QPoint(400, 597)));   // bottom border
  EXPECT_FALSE(g.paint.contains(QPoint(400, 300)));  // the client area
  EXPECT_EQ(g.stripes.front(), 0);
  EXPECT_EQ(g.stripes[1], 2);
  EXPECT_EQ(g.stripes.back(), 598);
  EXPECT_EQ(g.icon, QPoint(350, 3));
  EXPECT_EQ(g.name, QPoint(380, 3));
  ASSERT_EQ(g.frame.size(), 6u);
  EXPECT_EQ(g.frame[0].from, QPoint(2, 19));
  EXPECT_EQ(g.frame[0].to, QPoint(797, 19));
  EXPECT_EQ(g.frame[3].from, QPoint(3, 599));
}

TEST(Chrome, PaintedStripesAndTealFrame) {
  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(GetSysColor(COLOR_BTNFACE));
  {
    QPainter p(&img);
    PaintChrome(p, ComputeChrome(800, 600, 4, 22), QPixmap());
  }
  EXPECT_EQ(img.pixel(600, 0), kStripeColour);
  EXPECT_EQ(img.pixel(600, 1), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(600, 2), kStripeColour);
  // The dark teal line along the band's end, inside the clip.
  EXPECT_EQ(img.pixel(600, 19), kFrameColour);
  // The side border stripes, and the client area left alone.
  EXPECT_EQ(img.pixel(1, 301), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(1, 302), kStripeColour);
  EXPECT_EQ(img.pixel(400, 300), GetSysColor(COLOR_BTNFACE).rgb());
  EXPECT_EQ(img.pixel(400, 21), GetSysColor(COLOR_BTNFACE).rgb());
}

// The stripes are filled from a two-row tile; every pixel is the one a line
// per stripe, clipped to the chrome, gives (drawn here as the reference), on
// even and odd sizes.
TEST(Chrome, TiledStripesAreThePixelsOfALinePerStripe) {
  for (const QSize size : {QSize(800, 600), QSize(1921, 1081), QSize(37, 29)}) {
    SCOPED_TRACE(size.width());
    const ChromeGeometry g = ComputeChrome(size.width(), size.height(), 4, 22);
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(GetSysColor(COLOR_BTNFACE));
    {
      QPainter p(&reference);
      p.setClipRegion(g.paint);
      p.fillRect(0, 0, g.W, g.H, Qt::white);
      p.setPen(QPen(QColor(kStripeColour), 1));
      for (int y : g.stripes) p.drawLine(0, y, g.W, y);
      p.setPen(QPen(QColor(kFrameColour), 2, Qt::SolidLine, Qt::FlatCap));
      for (const ChromeLine& l : g.frame) p.drawLine(l.from, l.to);
    }
    QImage tiled(size, QImage::Format_RGB32);
    tiled.fill(GetSysColor(COLOR_BTNFACE));
    {
      QPainter p(&tiled);
      PaintChrome(p, g, QPixmap());
    }
    // The caption's text is drawn by both alike; compare where it is not.
    const QRect name(g.name, QSize(100, 16));
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        if (!name.contains(x, y) && tiled.pixel(x, y) != reference.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST(Chrome, SplitterBandBarAndInvertedTracker) {
  CFrameSplitter s;
  auto* a = new QLabel;
  auto* b = new QLabel;
  for (QLabel* l : {a, b}) {
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    l->setPalette(pal);
  }
  s.addWidget(a);
  s.addWidget(b);
  s.resize(400, 300);
  s.SetColumnWidths(100, 300);
  s.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(a->geometry().top(), CFrameSplitter::kTopBand);
  EXPECT_EQ(a->width(), 100);
  EXPECT_EQ(b->x() - a->geometry().right() - 1, CFrameSplitter::kBarWidth);
  QImage img = s.grab().toImage();
  EXPECT_EQ(img.pixel(200, 0), GetSysColor(COLOR_BTNSHADOW).rgb());
  EXPECT_EQ(img.pixel(200, 1), GetSysColor(COLOR_BTNHIGHLIGHT).rgb());
  EXPECT_EQ(img.pixel(200, 5), GetSysColor(COLOR_BTNFACE).rgb());
  EXPECT_EQ(img.pixel(101, 150), GetSysColor(COLOR_BTNFACE).rgb());  // the flat bar

  QSplitterHandle* handle = s.handle(1);
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(-40, 100), handle->mapToGlobal(QPointF(-40, 100)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  QCoreApplication::processEvents();
  const QRect t = s.trackerRect();
  ASSERT_FALSE(t.isEmpty());
  EXPECT_EQ(t.left(), 58);
  // Under the tracker the panes' green shows inverted; the bar does not move yet.
  ASSERT_NE(s.trackerWindow(), nullptr);
  EXPECT_TRUE(s.trackerWindow()->isVisible());
  EXPECT_EQ(s.trackerWindow()->geometry(), QRect(s.mapToGlobal(t.topLeft()), t.size()));
  img = s.trackerWindow()->grab().toImage();
  EXPECT_EQ(img.pixel(2, 100), qRgb(255 - 10, 255 - 200, 255 - 30));
  EXPECT_EQ(a->width(), 100);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-40, 100));
  EXPECT_TRUE(s.trackerRect().isEmpty());
  EXPECT_EQ(a->width(), 58);
}
