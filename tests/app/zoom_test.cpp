// Pages that grow with a large view: the page zoom of the study view.
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/dialog.h"
#include "platform/settings.h"
#include "testutil.h"
#include "widgets/RtfEdit.h"

namespace {

// These tests drive a real main frame on a copy of the demo library and read the resulting zoom
// back from the guide page. The fixture gives each test its own settings folder, so a zoom step
// kept by one test does not reach the next. A test sets the frame's size, sends Ctrl keys to the
// page's text box, then compares zoom, geometry, scroll bars and the kept step. The document is
// declared before the frame and so outlives it.
struct Zoom : ::testing::Test {
  QTemporaryDir config;
  TempLibrary lib;
  CDravikDoc doc;
  std::unique_ptr<CMainFrame> frame;

  void SetUp() override {
    // Redirected before the frame exists, so that nothing it reads or keeps through these settings
    // touches the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
    CopyDemoLibrary(lib.root());
    lib.mkdir("tom_Folder");
    doc.SetUserName("tom");
    frame = std::make_unique<CMainFrame>(&doc);
    ASSERT_TRUE(frame->Create());
    frame->InitialUpdate();
    frame->show();
  }
  void TearDown() override {
    // The frame goes while the settings still point at the temporary folder; only then is the
    // usual path restored.
    frame.reset();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  void resizeFrame(int w, int h) {
    frame->resize(w, h);
    // Lets pending layout work finish before a test reads sizes.
    QCoreApplication::processEvents();
  }
  CDravikView* view() const { return frame->GetView(); }
  CRtfTextPage* guide() const { return view()->guidePage(); }
  // The page's template at its zoom, with its margin and the tab control's frame.
  QSize zoomedPage() const {
    // Only the template scales; margin and tab frame are added after rounding. A template 700 wide
    // at zoom 1.5 gives 1050 + 2 + 2 * kTabFrame.
    const double z = guide()->zoom();
    return QSize(qRound(guide()->templateWidth() * z) + 2 + 2 * CPropertyView::kTabFrame,
                 qRound(guide()->templateHeight() * z) + 3 + 2 * CPropertyView::kTabFrame);
  }
  void key(int k) {
    QTest::keyClick(guide()->textBox(), Qt::Key(k), Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
};

}  // namespace

TEST_F(Zoom, APageInAFullHdViewFillsItsWidthOrHeight) {
  resizeFrame(1920, 1080);
  // The viewport's size as if no scroll bars were shown, so the comparison does not depend on
  // them.
  const QSize vp = view()->maximumViewportSize();
  ASSERT_GT(vp.width(), guide()->templateWidth());
  ASSERT_GT(vp.height(), guide()->templateHeight());
  EXPECT_GT(guide()->zoom(), 1.2);
  const QSize page = zoomedPage();
  EXPECT_LE(page.width(), vp.width());
  EXPECT_LE(page.height(), vp.height());
  // The tighter side decides the zoom, so just one side needs to be filled; two pixels are left
  // for rounding.
  EXPECT_TRUE(vp.width() - page.width() <= 2 || vp.height() - page.height() <= 2)
      << page.width() << "x" << page.height();
  EXPECT_FALSE(view()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(view()->verticalScrollBar()->isVisible());
  // Every page at this size, to look at.
  if (qEnvironmentVariableIsSet("DRAVIK_SHOT_DIR")) {
    for (int i = 0; i < view()->GetPageCount(); ++i) {
      view()->SetActivePage(i);
      QCoreApplication::processEvents();
      frame->grab().save(qEnvironmentVariable("DRAVIK_SHOT_DIR") + QStringLiteral("/zoom_page%1.png").arg(i));
    }
    frame->GetNavBar()->SelectFolder(1);
    frame->GetTree(1)->expandAll();
    QCoreApplication::processEvents();
    frame->grab().save(qEnvironmentVariable("DRAVIK_SHOT_DIR") + QStringLiteral("/tree.png"));
  }
}

TEST_F(Zoom, ATextBoxAndTheFontScaleWithTheZoomAndASmallViewScrolls) {
  resizeFrame(700, 500);
  EXPECT_EQ(guide()->zoom(), 1.0);
  EXPECT_TRUE(view()->verticalScrollBar()->isVisible() || view()->horizontalScrollBar()->isVisible());
  const QRect at1 = guide()->textBox()->geometry();
  const int font1 = guide()->font().pixelSize();
  const DialogControl* c = guide()->dialogTemplate().control(CRtfTextPage::IDC_TEXT);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(at1, MapDialogRect(c->rect, guide()->baseUnits()));
  resizeFrame(1920, 1080);
  const double z = guide()->zoom();
  ASSERT_GT(z, 1.2);
  const QRect atZ = guide()->textBox()->geometry();
  // Positions are whole pixels, so they may differ from the exact product by a fraction; sizes get
  // a little more room.
  EXPECT_NEAR(atZ.left(), at1.left() * z, 1.0);
  EXPECT_NEAR(atZ.top(), at1.top() * z, 1.0);
  EXPECT_NEAR(atZ.width(), at1.width() * z, 1.5);
  EXPECT_NEAR(atZ.height(), at1.height() * z, 1.5);
  EXPECT_NEAR(guide()->font().pixelSize(), font1 * z, 1.0);
  // Back to the small view: the template's own size again.
  resizeFrame(700, 500);
  // Exact equality: going up and down again must leave no rounding error behind.
  EXPECT_EQ(guide()->textBox()->geometry(), at1);
}

TEST_F(Zoom, CtrlKeysStepTheZoomAndTheStepIsKept) {
  resizeFrame(1920, 1080);
  const double fit = guide()->zoom();
  key(Qt::Key_Equal);
  EXPECT_NEAR(guide()->zoom(), fit * CPropertyView::kZoomStep, 1e-9);
  EXPECT_EQ(AppSettings::PageZoomStep(), 1);
  // Larger than the view: it scrolls.
  EXPECT_TRUE(view()->verticalScrollBar()->isVisible() || view()->horizontalScrollBar()->isVisible());
  key(Qt::Key_Minus);
  // From step 1 the two presses pass 0 and end at -1, one factor below the fit.
  key(Qt::Key_Minus);
  EXPECT_NEAR(guide()->zoom(), fit / CPropertyView::kZoomStep, 1e-9);
  EXPECT_EQ(AppSettings::PageZoomStep(), -1);
  // A new view (the next start) takes the kept step.
  {
    CDravikDoc doc2;
    doc2.SetUserName("tom");
    CMainFrame again(&doc2);
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(again.GetView()->ZoomStep(), -1);
  }
  // Ctrl+0 returns to the fitted zoom, not to 1.0.
  key(Qt::Key_0);
  EXPECT_NEAR(guide()->zoom(), fit, 1e-9);
  EXPECT_EQ(AppSettings::PageZoomStep(), 0);
  // Never below the template's own size.
  for (int i = 0; i < 12; ++i) key(Qt::Key_Minus);
  // Exactly 1.0, however many steps down were asked for.
  EXPECT_EQ(guide()->zoom(), 1.0);
  key(Qt::Key_0);
}
