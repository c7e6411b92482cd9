// A student's tour of the whole program on the demo library: every folder,
// every tree branch and entry and every item, each leading to its page with
// its lesson. Each step is checked on what the page shows; with
// DRAVIK_TOUR_DIR set, a screenshot of every step is kept there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTreeWidgetItem>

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
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "testutil.h"

namespace {

// The longest text shown in any rich-text box of the page.
int shownText(QWidget* page) {
  int longest = 0;
  for (CRtfEdit* box : page->findChildren<CRtfEdit*>())
    longest = qMax(longest, int(box->toPlainText().trimmed().size()));
  return longest;
}

}  // namespace

TEST(Tour, EveryEntryLeadsToItsPageWithItsLesson) {
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  qputenv("DRAVIK_AO", "null");
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), true);
  lib.mkdir("tom_Folder");
  lib.write("tom_Folder/renew.txt", "2\n");
  CDravikDoc doc;
  doc.SetUserName("tom");
  MessageRecorder messages;
  CMainFrame frame(&doc);
  ASSERT_TRUE(frame.Create());
  frame.InitialUpdate();
  frame.resize(1400, 900);
  frame.show();
  QCoreApplication::processEvents();
  CDravikView* view = frame.GetView();
  CNavBarCtrl* bar = frame.GetNavBar();

  const QString shots = qEnvironmentVariable("DRAVIK_TOUR_DIR");
  int step = 0;
  auto shoot = [&](const QString& what) {
    ++step;
    QCoreApplication::processEvents();
    if (!shots.isEmpty()) {
      QDir().mkpath(shots);
      frame.grab().save(QStringLiteral("%1/%2 %3.png").arg(shots).arg(step, 3, 10, QChar('0')).arg(what));
    }
  };

  // The guide folder's items and the past papers: shown, then loaded.
  for (int folder : {kFolderGuide, kFolderPapers}) {
    bar->SelectFolder(folder);
    ASSERT_EQ(view->GetActiveIndex(), folder == kFolderGuide ? kGuideTextPage : kExamPaperPage);
    for (int i = 0; i < bar->GetItemCount(); ++i) {
      NavBarNotifyInfo info;
      info.index = i;
      frame.OnNavBarNotify(NBN_ITEMCLICK, &info);
      CPropertyViewPage* page = view->GetActivePage();
      EXPECT_GT(shownText(page), 20) << "item " << i << " of folder " << folder;
      shoot(cp936::toText(bar->GetItemText(i)));
    }
  }

  // Every tree: each root, group node and entry in turn.
  for (int folder = kFolderListening; folder <= kFolderReading; ++folder) {
    bar->SelectFolder(folder);
    CFolderTree* tree = frame.GetTree(folder);
    std::vector<QTreeWidgetItem*> all;
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
      QTreeWidgetItem* root = tree->topLevelItem(r);
      all.push_back(root);
      for (int c = 0; c < root->childCount(); ++c) {
        all.push_back(root->child(c));
        for (int g = 0; g < root->child(c)->childCount(); ++g) all.push_back(root->child(c)->child(g));
      }
    }
    for (QTreeWidgetItem* item : all) {
      const QByteArray name = CFolderTree::ItemText(item);
      const int code = CFolderTree::SelectionCode(item);
      const size_t before = messages.messages().size();
      tree->setCurrentItem(item);
      const QString what = cp936::toText(name);
      EXPECT_EQ(messages.messages().size(), before)
          << what.toStdString() << ": "
          << (messages.messages().empty() ? std::string() : messages.messages().back().text.toStdString());
      const TreeRoute route = RouteTreeSelect(folder, code);
      const int expected = folder == kFolderWords ? kVocabularyPage : route.show;
      ASSERT_EQ(view->GetActiveIndex(), expected) << what.toStdString();
      if (code >= 10) {
        switch (expected) {
          case kVocabularyPage:
            EXPECT_FALSE(view->vocabularyPage()->words().words.empty()) << what.toStdString();
            break;
          case kDrillPage:
            EXPECT_EQ(view->drillPage()->currentNumber(), 1) << what.toStdString();
            EXPECT_GT(shownText(view->drillPage()) + int(view->drillPage()->questions().size()), 0);
            break;
          case kListeningPage:
            EXPECT_GT(view->listeningPage()->player()->GetDuration(), 10.0) << what.toStdString();
            break;
          case kDictationPage:
            EXPECT_EQ(view->dictationPage()->lesson(), name);
            EXPECT_GT(view->dictationPage()->duration(), 10.0) << what.toStdString();
            break;
          default: EXPECT_GT(shownText(view->GetActivePage()), 20) << what.toStdString(); break;
        }
      }
      shoot(what);
    }
  }
  EXPECT_GT(step, 40);
}
