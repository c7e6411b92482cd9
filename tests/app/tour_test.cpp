// A student's tour of the whole program on the demo library: every folder,
// every tree branch and entry and every item, each leading to its page with
// its lesson. Each step is checked on what the page shows. The walk is the
// one dravik-shots takes to draw the tour (tools/dravik-shots).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidgetItem>

#include "DemoTour.h"
#include "app/Catalogue.h"
#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "app/Routing.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ListeningPage.h"
#include "media/MediaPlayerInterface.h"
#include "widgets/RtfEdit.h"
#include "platform/msgbox.h"
#include "demo_frame.h"
#include "testutil.h"

namespace {

// The longest text shown in any rich-text box of the page.
int shownText(QWidget* page) {
  int longest = 0;
  for (CRtfEdit* box : page->findChildren<CRtfEdit*>())
    longest = qMax(longest, int(box->toPlainText().trimmed().size()));
  return longest;
}

// What a tree entry's page shows once the entry is selected.
void checkTreeEntry(CDravikView* view, int folder, const TourStep& s) {
  const QByteArray name = CFolderTree::ItemText(s.entry);
  const int code = CFolderTree::SelectionCode(s.entry);
  const std::string what = s.name.toStdString();
  const TreeRoute route = RouteTreeSelect(folder, code);
  const int expected = folder == kFolderWords ? kVocabularyPage : route.show;
  ASSERT_EQ(view->GetActiveIndex(), expected) << what;
  if (code < 10) return;
  switch (expected) {
    case kVocabularyPage: EXPECT_FALSE(view->vocabularyPage()->words().words.empty()) << what; break;
    case kDrillPage:
      EXPECT_EQ(view->drillPage()->currentNumber(), 1) << what;
      EXPECT_GT(shownText(view->drillPage()) + int(view->drillPage()->questions().size()), 0);
      break;
    case kListeningPage: EXPECT_GT(view->listeningPage()->player()->GetDuration(), 10.0) << what; break;
    case kDictationPage:
      EXPECT_EQ(view->dictationPage()->lesson(), name);
      EXPECT_GT(view->dictationPage()->duration(), 10.0) << what;
      break;
    default: EXPECT_GT(shownText(view->GetActivePage()), 20) << what; break;
  }
}

}  // namespace

// The demo library with its recordings, and a review list for tom.
struct Tour : DemoFrame {
  Tour() : DemoFrame({"tom"}, true) {}
  void PrepareLibrary() override { lib.write("tom_Folder/renew.txt", "2\n"); }
};

TEST_F(Tour, EveryEntryLeadsToItsPageWithItsLesson) {
  CDravikView* view = frame->GetView();

  size_t before = 0;  // the messages shown before the step
  DemoTour tour;
  tour.folderShown = [&](int folder) {
    // The guide folder's items and the past papers are shown, then loaded.
    if (folder == kFolderGuide) EXPECT_EQ(view->GetActiveIndex(), kGuideTextPage);
    if (folder == kFolderPapers) EXPECT_EQ(view->GetActiveIndex(), kExamPaperPage);
    before = messages->messages().size();
  };
  tour.stepTaken = [&](const TourStep& s) {
    if (!s.entry) {
      EXPECT_GT(shownText(view->GetActivePage()), 20) << "item " << s.item << " of folder " << s.folder;
      return;
    }
    EXPECT_EQ(messages->messages().size(), before)
        << s.name.toStdString() << ": "
        << (messages->messages().empty() ? std::string() : messages->messages().back().text.toStdString());
    checkTreeEntry(view, s.folder, s);
  };
  tour.stepShown = [&](const TourStep&) { before = messages->messages().size(); };
  EXPECT_GT(tour.Walk(*frame), 40);
}
