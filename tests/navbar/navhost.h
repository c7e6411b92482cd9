#pragma once
// A small window that plays the navigation bar's owner: it holds a bar with
// folders and items of its own and records every notification it receives.
#include <QByteArray>
#include <QWidget>
#include <vector>

#include "DemoIcons.h"
#include "navbar/FolderTree.h"
#include "navbar/ImageList.h"
#include "navbar/NavBarCtrl.h"

struct Note {
  int code;
  NavBarNotifyInfo info;
};

class NavHost : public QWidget, public INavBarOwner, public ITreeSelectOwner {
 public:
  explicit NavHost(unsigned flags = NBS_DRAGITEMS | NBS_ANIMATE, QSize barSize = QSize(200, 500));

  long OnNavBarNotify(int code, NavBarNotifyInfo* info) override;
  void OnTreeSelect(int code, const QByteArray& text) override;

  // Notifications of one code received so far.
  int Count(int code) const;
  std::vector<Note> Of(int code) const;
  // Item texts of the current folder, joined by spaces.
  QByteArray Order() const;
  // Shows the host and waits until it is on the screen and painted.
  void ShowAndWait();
  // Shows the first folder at once (no slide), then the host; the
  // notifications start from there.
  void ShowFirstFolder();
  // The centres of an item's icon and of a folder's button.
  QPoint Icon(int i) const { return bar.GetIconRect(i).q().center(); }
  QPoint Folder(int i) const { return bar.GetFolderRect(i).q().center(); }

  CNavBarCtrl bar;
  CImageList large{QSize(32, 32)};
  CImageList small{QSize(16, 16)};
  std::vector<Note> notes;
  std::vector<std::pair<int, QByteArray>> selects;
  long answer = 1;  // result of every notification
};

// Waits for pending paints.
void Settle();
