#pragma once
// Constants and the notification protocol of the navigation bar.
#include <QByteArray>
#include <cstdint>

// Bar flags, stored whole by CNavBarCtrl::Create.
enum : unsigned {
  NBS_SMALLICONS = 0x01,      // small-icon view (clear: large-icon view)
  NBS_RENAMEFOLDERS = 0x04,   // folder context menu offers "重命名"
  NBS_RENAMEITEMS = 0x08,     // item context menu offers "重命名"
  NBS_DELETEFOLDERS = 0x10,   // folder context menu offers "删除"
  NBS_DELETEITEMS = 0x20,     // item context menu offers "删除"
  NBS_DRAGITEMS = 0x80,       // items can be dragged to another place in their folder
  NBS_ANIMATE = 0x100,        // changing folders slides the folder button with its content
  NBS_MARKSELECTION = 0x200,  // the selected item's icon keeps a sunken frame
};

// Image list kinds of SetImageList.
enum { NBIL_SMALL = 1, NBIL_LARGE = 2 };

// Hit-test kinds.
enum { NBHT_NOWHERE = -1, NBHT_FOLDER = 0, NBHT_ITEM = 1, NBHT_UPARROW = 2, NBHT_DOWNARROW = 3 };

// The bar's notification to its owner, and the rename editor's to the bar.
constexpr int WM_USER = 0x400;
constexpr int WM_NAVBAR_NOTIFY = WM_USER + 1;

enum {
  NBN_ITEMCLICK = 1,      // info.index: the clicked item of the current folder
  NBN_ITEMRENAMED = 2,    // info.index, info.text: accept with a nonzero result
  NBN_FOLDERRENAMED = 3,  // info.index, info.text: accept with a nonzero result
  NBN_ITEMMOVED = 4,      // info.folder, info.item: a nonzero result lets the bar move the item
  NBN_FOLDERCHANGED = 5,  // info.index: the new current folder
};

// Context menu commands of the bar.
enum {
  ID_NAVBAR_SMALLICONS = 32810,
  ID_NAVBAR_LARGEICONS = 32811,
  ID_NAVBAR_DELETE = 32812,
  ID_NAVBAR_RENAME = 32813,
};

// What a notification carries; valid only during the call. Codes 1 and 5
// carry their index in `index`; fields a code does not name hold no value.
struct NavBarNotifyInfo {
  int32_t index = -1;
  QByteArray text;  // GBK bytes (codes 2 and 3)
  int32_t folder = -1;
  int32_t item = -1;
};

// The window that receives the bar's notifications (the main frame), called
// synchronously. The result matters for codes 2, 3 and 4 only.
class INavBarOwner {
 public:
  virtual ~INavBarOwner() = default;
  virtual long OnNavBarNotify(int code, NavBarNotifyInfo* info) = 0;
};
