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

namespace {
// A page that notes its making, its initial updates and its deletion, in
// the order they happen across the pages of a view.
class LoggedPage : public CountingPage {
 public:
  LoggedPage(int n, QStringList* log) : m_n(n), m_log(log) { log->append(QStringLiteral("made %1").arg(n)); }
  ~LoggedPage() override { m_log->append(QStringLiteral("deleted %1").arg(m_n)); }
  void OnInitialUpdate() override {
    m_log->append(QStringLiteral("initial %1").arg(m_n));
    CountingPage::OnInitialUpdate();
  }

 private:
  int m_n;
  QStringList* m_log;
};

struct LaterFixture : ::testing::Test {
  QStringList log;
  CPropertyView view;
  QList<int> built;
  void SetUp() override {
    view.resize(800, 600);
    QObject::connect(&view, &CPropertyView::pageBuilt, [this](int i, CPropertyViewPage* p) {
      EXPECT_EQ(view.PageIfBuilt(i), p);
      built.append(i);
    });
    for (int i = 0; i < 4; ++i) view.AddPageLater([this, i] { return new LoggedPage(i, &log); });
    view.show();
    QCoreApplication::processEvents();
  }
  LoggedPage* page(int i) const { return static_cast<LoggedPage*>(view.PageIfBuilt(i)); }
};
}  // namespace

// Pages added for later are made when first needed, and then are as they
// would have been from the start: the first at once and on show, a later one
// hidden with its initial update when the view's has been, and deleted in tab
// order with the made ones only.
TEST_F(LaterFixture, PagesAreMadeWhenFirstNeeded) {
  EXPECT_EQ(view.GetPageCount(), 4);
  ASSERT_NE(page(0), nullptr);
  EXPECT_TRUE(page(0)->isVisible());
  EXPECT_EQ(page(0)->setActive, 1);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(page(i), nullptr);
  EXPECT_EQ(built, QList<int>{0});

  view.OnInitialUpdate();
  EXPECT_EQ(log, (QStringList{"made 0", "initial 0"}));
  // Asked for: made hidden, updated once, announced.
  CPropertyViewPage* two = view.GetPage(2);
  ASSERT_EQ(two, page(2));
  EXPECT_FALSE(two->isVisible());
  EXPECT_EQ(page(2)->initial, 1);
  EXPECT_EQ(page(2)->setActive, 0);
  EXPECT_EQ(view.GetPage(2), two);  // made once
  // Shown by the keyboard: Ctrl+Tab from the first page makes the second.
  QTest::keyClick(page(0)->GetDlgItem(10), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(view.GetActiveIndex(), 1);
  ASSERT_NE(page(1), nullptr);
  EXPECT_TRUE(page(1)->isVisible());
  EXPECT_EQ(page(1)->initial, 1);
  EXPECT_EQ(page(1)->setActive, 1);
  EXPECT_EQ(page(0)->killActive, 1);
  EXPECT_EQ(built, (QList<int>{0, 2, 1}));
  // Another initial update reaches the made pages in tab order.
  log.clear();
  view.OnInitialUpdate();
  EXPECT_EQ(log, (QStringList{"initial 0", "initial 1", "initial 2"}));
  EXPECT_EQ(page(3), nullptr);

  log.clear();
  view.DeletePages();
  EXPECT_EQ(log, (QStringList{"deleted 0", "deleted 1", "deleted 2"}));
  EXPECT_EQ(view.GetPageCount(), 0);
}
