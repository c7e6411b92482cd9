#pragma once
// The navigation bar's folders and items, the current folder and its scroll
// position, and the bookkeeping of the hover, the press look, the selection
// and the selection pulse. Plain data: the control asks it what changed and
// repaints accordingly.
#include <QByteArray>
#include <QString>
#include <vector>

class QWidget;

namespace navbar {

struct Item {
  QByteArray text;  // null: no text
  QString shown;    // text decoded for drawing
  int image = -1;
};

struct Folder {
  QByteArray name;  // null: no name
  QString shown;
  std::vector<Item> items;
  QWidget* window = nullptr;  // not owned
};

// What a pulse tick draws: the selected item's icon shifted by (dx, dy).
struct PulseStep {
  bool draw = false;
  int dx = 0, dy = 0;
};

class NavBarModel {
 public:
  // Folders and items.
  int AppendFolder(const QByteArray& name, QWidget* window);
  // Inserts at index; below 0 or past the end appends. -1 for no such folder.
  int InsertItem(int folder, int index, const QByteArray& text, int image);
  // Removes the folder; true when it was the current one. The current index
  // follows the rule: at or after the deleted index it becomes index - 1, and
  // 0 when that is below 0 while folders remain.
  bool DeleteFolder(int folder);
  // Removes an item of the current folder; false for an index outside its items.
  bool DeleteItem(int item);
  // Takes item `from` out of the current folder and puts it at `to` (an index
  // of the list without it). The selection follows the item it named.
  bool MoveItem(int from, int to);
  void SetFolderName(int folder, const QByteArray& text);
  bool SetItemText(int item, const QByteArray& text);
  // The current folder shown from its top: nothing selected, hot or pulsing.
  void ShowAfresh();

  int FolderCount() const { return int(m_folders.size()); }
  bool FolderValid(int f) const { return f >= 0 && f < FolderCount(); }
  const Folder& FolderAt(int f) const { return m_folders[f]; }
  const std::vector<Folder>& Folders() const { return m_folders; }
  int Current() const { return m_current; }
  void SetCurrent(int f) { m_current = f; }
  bool CurrentValid() const { return FolderValid(m_current); }
  const Folder* CurrentFolder() const { return CurrentValid() ? &m_folders[m_current] : nullptr; }
  int ItemCount() const;
  bool ItemValid(int i) const { return i >= 0 && i < ItemCount(); }
  const Item& ItemAt(int i) const { return m_folders[m_current].items[i]; }
  // Texts as the bar hands them out: empty for none.
  QByteArray ItemText(int i) const;
  int ItemImage(int i) const;
  QByteArray FolderName(int f) const;
  // The folder's window; any negative index names the current folder.
  QWidget* Window(int f) const;

  int FirstVisible() const { return m_firstVisible; }
  void SetFirstVisible(int i) { m_firstVisible = i; }

  // Hover. SetHotFolder returns the previous hot folder when it changes, or
  // -2 when nothing changed.
  int HotFolder() const { return m_hotFolder; }
  int SetHotFolder(int folder);
  void ForgetHotFolder() { m_hotFolder = -1; }

  // The hot item, drawn raised (hover) or sunken (pressed). `selectionKept`
  // is true while the selected item's icon belongs to the pulse or to the
  // selection frame: it then never becomes hot. Returns false when nothing
  // changed; else the previous hot item is in *previous.
  int HotItem() const { return m_hotItem; }
  bool HotPressed() const { return m_hotPressed; }
  bool SetHotItem(int item, bool pressed, bool selectionKept, int* previous);
  void ForgetHotItem();

  // Selection and its pulse.
  int Selected() const { return m_selected; }
  void Select(int item);
  int PulseCounter() const { return m_pulseCounter; }
  int PulseDx() const { return m_pulseDx; }
  int PulseDy() const { return m_pulseDy; }
  void SetPulseShift(int dx, int dy) {
    m_pulseDx = dx;
    m_pulseDy = dy;
  }
  // One tick of the pulse: the counter advances (wrapping from 11 to -1)
  // while an item is selected; ticks 0 to 3 of every 12 draw the icon
  // shifted left and down, at rest, right and down, at rest.
  PulseStep PulseTick();

 private:
  std::vector<Folder> m_folders;
  int m_current = 1;
  int m_firstVisible = 0;
  int m_hotFolder = -1;
  int m_hotItem = -1;
  bool m_hotPressed = false;
  bool m_lastHotPressedFlag = false;  // the pressed flag given last time
  int m_selected = -1;
  int m_pulseCounter = 0;
  int m_pulseDx = 0, m_pulseDy = 0;
};

}  // namespace navbar
