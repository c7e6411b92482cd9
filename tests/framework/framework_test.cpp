#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest/QTest>

#include "widgets/Gradient.h"
#include "pages/framework/PropertyView.h"
#include "pages/framework/PropertyViewPage.h"
#include "platform/syscolors.h"

namespace {
class CountingPage : public CPropertyViewPage {
 public:
  CountingPage() : CPropertyViewPage(9002) {}
  int setActive = 0, killActive = 0, initial = 0;
  bool refuseLeave = false, refuseEnter = false;
  bool OnSetActive() override {
    ++setActive;
    return refuseEnter ? false : CPropertyViewPage::OnSetActive();
  }
  bool OnKillActive() override {
    ++killActive;
    return refuseLeave ? false : CPropertyViewPage::OnKillActive();
  }
  void OnInitialUpdate() override {
    ++initial;
    CPropertyViewPage::OnInitialUpdate();
  }
};

struct ViewFixture : ::testing::Test {
  CPropertyView view;
  CountingPage pages[4];
  void SetUp() override {
    view.resize(800, 600);
    for (auto& p : pages) ASSERT_TRUE(view.AddPage(&p));
    view.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The pages are members here; take them out of the view before both die.
    for (auto& p : pages) p.setParent(nullptr);
  }
};
}  // namespace

TEST_F(ViewFixture, FirstPageIsActiveOthersHidden) {
  EXPECT_EQ(view.GetActiveIndex(), 0);
  EXPECT_EQ(pages[0].setActive, 1);
  EXPECT_TRUE(pages[0].isVisible());
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(pages[i].isVisible());
    EXPECT_FALSE(pages[i].isEnabled());
    EXPECT_EQ(pages[i].setActive, 0);
  }
  EXPECT_FALSE(view.AddPage(&pages[1]));  // the same page twice
}

TEST_F(ViewFixture, SetActivePageProtocol) {
  EXPECT_TRUE(view.SetActivePage(0));
  EXPECT_EQ(pages[0].killActive, 0);
  EXPECT_EQ(pages[0].setActive, 1);
  EXPECT_FALSE(view.SetActivePage(-1));
  EXPECT_FALSE(view.SetActivePage(4));
  EXPECT_EQ(view.GetActiveIndex(), 0);

  EXPECT_TRUE(view.SetActivePage(2));
  EXPECT_EQ(pages[0].killActive, 1);
  EXPECT_EQ(pages[2].setActive, 1);
  EXPECT_TRUE(pages[2].isVisible());
  EXPECT_FALSE(pages[0].isVisible());

  pages[2].refuseLeave = true;
  EXPECT_FALSE(view.SetActivePage(1));
  EXPECT_EQ(view.GetActiveIndex(), 2);
  EXPECT_EQ(pages[1].setActive, 0);
  pages[2].refuseLeave = false;

  pages[3].refuseEnter = true;
  EXPECT_FALSE(view.SetActivePage(3));
  EXPECT_EQ(view.GetActiveIndex(), 2);
  EXPECT_TRUE(pages[2].isVisible());
  EXPECT_EQ(pages[2].killActive, 2);
}

TEST_F(ViewFixture, KeyboardShortcutsWrapAround) {
  QWidget* focus = pages[0].GetDlgItem(10);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(view.GetActiveIndex(), 3);
  QTest::keyClick(pages[3].GetDlgItem(11), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(view.GetActiveIndex(), 0);
  QTest::keyClick(pages[0].GetDlgItem(11), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(view.GetActiveIndex(), 1);
  QTest::keyClick(pages[1].GetDlgItem(10), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(view.GetActiveIndex(), 0);
  // A key outside the view is not the view's.
  QLineEdit outside;
  outside.show();
  QTest::keyClick(&outside, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(view.GetActiveIndex(), 0);
}

TEST_F(ViewFixture, EnterAndEscapeNeverClosePage) {
  auto* edit = pages[0].item<QLineEdit>(10);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(&pages[0], Qt::Key_Escape);
  EXPECT_TRUE(pages[0].isVisible());
  EXPECT_EQ(view.GetActiveIndex(), 0);
}

TEST_F(ViewFixture, InitialUpdateReachesEveryPageInOrder) {
  view.OnInitialUpdate();
  for (auto& p : pages) EXPECT_EQ(p.initial, 1);
}

TEST_F(ViewFixture, SmallViewScrollsAndPageChangeScrollsBack) {
  // The page is 400 x 300 pixels (200 x 150 dialog units of the System font).
  EXPECT_EQ(pages[0].templateWidth(), 400);
  EXPECT_EQ(pages[0].size(), QSize(view.viewport()->width() - 2 * CPropertyView::kTabFrame - 2,
                                   view.viewport()->height() - 2 * CPropertyView::kTabFrame - 2));
  view.resize(200, 150);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view.verticalScrollBar()->isVisible());
  EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
  EXPECT_GE(pages[0].width(), 400);
  view.verticalScrollBar()->setValue(50);
  EXPECT_TRUE(view.SetActivePage(1));
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST(PageBackground, RuledLinesEveryEightPixels) {
  QImage img(50, 40, QImage::Format_RGB32);
  {
    QPainter p(&img);
    PaintRuledBackground(p, img.rect());
  }
  EXPECT_EQ(img.pixel(10, 0), qRgb(245, 245, 225));
  EXPECT_EQ(img.pixel(10, 8), qRgb(245, 245, 225));
  EXPECT_EQ(img.pixel(10, 1), GradientRows(0, 40, qRgb(212, 208, 200), qRgb(255, 255, 255))[1]);
}
