#pragma once
// A student's tour of the whole program on the demo library: the guide
// folder's items and the past papers, then in every tree each root, group node
// and entry in turn, each leading to its page with its lesson. The tour test
// checks what each step shows; dravik-shots keeps a picture of each.
#include <QString>
#include <functional>

class CMainFrame;
class QTreeWidgetItem;

struct TourStep {
  int number = 0;                    // from 1
  int folder = 0;                    // the navigation bar's folder
  int item = -1;                     // an item of the guide or paper folder, or -1
  QTreeWidgetItem* entry = nullptr;  // an entry of the folder's tree, or null
  QString name;                      // the item's or the entry's text
};

struct DemoTour {
  // After each folder is selected, before its first step.
  std::function<void(int folder)> folderShown;
  // After a step's selection, before the events it leaves are processed.
  std::function<void(const TourStep&)> stepTaken;
  // Once those events are processed: what the step shows is on screen.
  std::function<void(const TourStep&)> stepShown;

  // Walks the tour on a frame that shows the demo library; the number of
  // steps taken.
  int Walk(CMainFrame& frame) const;
};
