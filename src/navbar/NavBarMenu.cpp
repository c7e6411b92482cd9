// The bar's context menu (the two views and, where the flags allow it,
// deleting and renaming) and its rename editors.
#include <QString>

#include "navbar/LabelEdit.h"
#include "navbar/NavBarCtrl.h"
#include "navbar/OwnerDrawMenu.h"
#include "platform/codepage.h"
#include "platform/strings.h"

using navbar::Rc;

// Builds the menu's command list from m_contextHit and the style flags, so the hit must be stored
// before the call. A 0 stands for a separator and is added only when a delete or rename command
// follows it. A hit on an item with only NBS_RENAMEITEMS set gives small icons, large icons, 0,
// rename.
std::vector<int> CNavBarCtrl::ContextMenuCommands() const {
  std::vector<int> cmds{ID_NAVBAR_SMALLICONS, ID_NAVBAR_LARGEICONS};
  bool del = false, ren = false;
  if (m_contextHit.kind == NBHT_ITEM) {
    del = m_flags & NBS_DELETEITEMS;
    ren = m_flags & NBS_RENAMEITEMS;
  } else if (m_contextHit.kind == NBHT_FOLDER) {
    del = m_flags & NBS_DELETEFOLDERS;
    ren = m_flags & NBS_RENAMEFOLDERS;
  }
  if (del || ren) cmds.push_back(0);
  if (del) cmds.push_back(ID_NAVBAR_DELETE);
  if (ren) cmds.push_back(ID_NAVBAR_RENAME);
  return cmds;
}

// Of the two view commands, just the one that would change the view is enabled. Ids not listed,
// the separator's 0 among them, count as disabled.
bool CNavBarCtrl::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_NAVBAR_SMALLICONS: return !HasSmallIcons();
    case ID_NAVBAR_LARGEICONS: return HasSmallIcons();
    case ID_NAVBAR_DELETE:
    case ID_NAVBAR_RENAME: return true;
    default: return false;
  }
}

void CNavBarCtrl::ShowContextMenu(QPoint p) {
  // The hit is kept in a member because ContextMenuCommands reads it to build the menu and
  // OnCommand reads it again to find the target of a deletion or renaming.
  m_contextHit = HitTest(p);
  COwnerDrawMenu menu;
  for (int id : ContextMenuCommands()) {
    if (id == 0) {
      menu.AppendSeparator();
      continue;
    }
    const int text = id == ID_NAVBAR_SMALLICONS   ? IDS_NAVBAR_SMALL_ICONS
                     : id == ID_NAVBAR_LARGEICONS ? IDS_NAVBAR_LARGE_ICONS
                     : id == ID_NAVBAR_DELETE     ? IDS_NAVBAR_DELETE
                                                  : IDS_NAVBAR_RENAME;
    menu.AppendItem(id, LoadString(text), IsCommandEnabled(id));
  }
  // p is in the bar's own coordinates, while the popup is placed in screen coordinates. A result
  // of 0 means there is no command to run.
  const int cmd = menu.TrackPopupMenu(mapToGlobal(p), this);
  if (cmd != 0) OnCommand(cmd);
}

void CNavBarCtrl::OnCommand(int id) {
  switch (id) {
    case ID_NAVBAR_SMALLICONS:
      SetSmallIcons(true);
      InvalidateAll();
      break;
    case ID_NAVBAR_LARGEICONS:
      SetSmallIcons(false);
      InvalidateAll();
      break;
    case ID_NAVBAR_DELETE:
      if (m_contextHit.kind == NBHT_FOLDER) DeleteFolder(m_contextHit.index);
      else if (m_contextHit.kind == NBHT_ITEM) DeleteItem(m_contextHit.index);
      break;
    case ID_NAVBAR_RENAME:
      if (m_contextHit.kind == NBHT_FOLDER) StartFolderRename(m_contextHit.index);
      else if (m_contextHit.kind == NBHT_ITEM) StartItemRename(m_contextHit.index);
      break;
    default: break;
  }
}

void CNavBarCtrl::StartFolderRename(int folder) {
  if (!m_model.FolderValid(folder)) return;
  auto* e = new CLabelEdit(this);
  e->SetIndex(folder);
  e->SetKind(NBN_FOLDERRENAMED);
  e->SetFrame(CLabelEdit::ClientEdge);
  e->SetCentered(true);
  // The editor sits two pixels inside the button on each side, so a 100 x 22 button gets a 96 x 18
  // editor.
  e->setGeometry(GetFolderRect(folder).inflated(-2, -2).q());
  e->setPlainText(m_model.FolderAt(folder).shown);
  e->selectAll();
  e->show();
  e->setFocus(Qt::OtherFocusReason);
}

// Opens an editor over the label of an item of the current folder. Index and kind travel with the
// editor, and OnLabelEditNotify uses them to find what was renamed.
void CNavBarCtrl::StartItemRename(int item) {
  if (!m_model.ItemValid(item)) return;
  Rc r = GetLabelRect(item);
  const Rc c = GetContentRect();
  auto* e = new CLabelEdit(this);
  e->SetIndex(item);
  e->SetKind(NBN_ITEMRENAMED);
  e->SetFrame(CLabelEdit::Border);
  if (HasSmallIcons()) {
    // The label rectangle keeps its size and is only moved: with an icon 16 wide it goes 17 to the
    // right and 6 up.
    r = r.offset(GetIconRect(item).width() + 1, -6);
    e->SetSingleLine(true);
  } else {
    // In the large view the editor ignores the label's own width and spans the content less 5 on
    // each side: content from 0 to 120 gives 5 to 115.
    r.left = c.left + 5;
    r.right = c.right - 5;
    r.bottom += 5;
    e->SetCentered(true);
  }
  e->setGeometry(r.q());
  e->setPlainText(m_model.ItemAt(item).shown);
  e->selectAll();
  e->show();
  e->setFocus(Qt::OtherFocusReason);
}

// The new text is stored only if Notify returns nonzero. The index is checked after that call,
// since the handler may have removed folders or items meanwhile. The result is 0 whether or not
// the name was taken.
long CNavBarCtrl::OnLabelEditNotify(int kind, CLabelEdit* editor) {
  const QByteArray text = cp936::fromText(editor->Text());
  NavBarNotifyInfo info;
  info.index = editor->Index();
  info.text = text;
  if (kind == NBN_FOLDERRENAMED) {
    if (Notify(NBN_FOLDERRENAMED, &info) != 0 && m_model.FolderValid(info.index)) {
      SetFolderName(info.index, text);
      Invalidate(GetFolderRect(info.index));
    }
  } else if (kind == NBN_ITEMRENAMED) {
    if (Notify(NBN_ITEMRENAMED, &info) != 0 && m_model.ItemValid(info.index)) {
      SetItemText(info.index, text);
      // A new label can change the item's height and move the items below it, so the whole content
      // is repainted; a folder's button keeps its size.
      Invalidate(GetContentRect());
    }
  }
  return 0;
}
