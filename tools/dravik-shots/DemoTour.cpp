#include "DemoTour.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <vector>

#include "app/Catalogue.h"
#include "app/MainFrame.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/drills/VocabularyPage.h"
#include "app/DravikView.h"
#include "platform/codepage.h"
#include "platform/timers.h"

namespace {

// Every root, group node and entry of a tree, in the order they show.
std::vector<QTreeWidgetItem*> treeEntries(CFolderTree* tree) {
  std::vector<QTreeWidgetItem*> all;
  for (int r = 0; r < tree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = tree->topLevelItem(r);
    all.push_back(root);
    for (int c = 0; c < root->childCount(); ++c) {
      all.push_back(root->child(c));
      for (int g = 0; g < root->child(c)->childCount(); ++g) all.push_back(root->child(c)->child(g));
    }
  }
  return all;
}

// The word cards turn by themselves every few seconds. Their period starts
// again before each step, so that every step shows a unit's first card
// however long the steps before it took.
void restartCardPeriod(CMainFrame& frame) {
  CVocabularyPage* page = frame.GetView()->vocabularyPage();
  if (!page) return;
  WindowTimers* timers = page->timers();
  const int period = timers->Interval(CVocabularyPage::kCardTimer);
  if (period > 0) timers->SetTimer(CVocabularyPage::kCardTimer, period);
}

}  // namespace

int DemoTour::Walk(CMainFrame& frame) const {
  CNavBarCtrl* bar = frame.GetNavBar();
  int number = 0;
  auto take = [&](TourStep& s) {
    s.number = ++number;
    if (stepTaken) stepTaken(s);
    QCoreApplication::processEvents();
    if (stepShown) stepShown(s);
  };
  for (int folder : {kFolderGuide, kFolderPapers}) {
    bar->SelectFolder(folder);
    if (folderShown) folderShown(folder);
    for (int i = 0; i < bar->GetItemCount(); ++i) {
      restartCardPeriod(frame);
      NavBarNotifyInfo info;
      info.index = i;
      frame.OnNavBarNotify(NBN_ITEMCLICK, &info);
      TourStep s;
      s.folder = folder;
      s.item = i;
      s.name = cp936::toText(bar->GetItemText(i));
      take(s);
    }
  }
  for (int folder = kFolderListening; folder <= kFolderReading; ++folder) {
    bar->SelectFolder(folder);
    if (folderShown) folderShown(folder);
    for (QTreeWidgetItem* entry : treeEntries(frame.GetTree(folder))) {
      restartCardPeriod(frame);
      frame.GetTree(folder)->setCurrentItem(entry);
      TourStep s;
      s.folder = folder;
      s.entry = entry;
      s.name = cp936::toText(CFolderTree::ItemText(entry));
      take(s);
    }
  }
  return number;
}
