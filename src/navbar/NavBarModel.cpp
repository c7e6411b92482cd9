/*
 * Stores folders and items and keeps the indices that point into them (current folder, first
 * visible, selected and hot item) in step when entries are added, removed or moved. Item indices
 * refer to the current folder, except in InsertItem, which names its folder. Texts are kept both
 * as bytes and decoded, and the two are replaced together. Nothing is painted here: results such
 * as the previous hot item tell the caller which parts to redraw.
 */
#include "navbar/NavBarModel.h"

#include <algorithm>

#include "platform/codepage.h"

namespace navbar {

namespace {
// Null bytes give a null string, so "no text" stays apart from an empty text.
QString Shown(const QByteArray& gbkText) { return gbkText.isNull() ? QString() : cp936::toText(gbkText); }
}  // namespace

int NavBarModel::AppendFolder(const QByteArray& name, QWidget* window) {
  Folder f;
  f.name = name;
  f.shown = Shown(name);
  f.window = window;
  m_folders.push_back(std::move(f));
  return FolderCount() - 1;
}

int NavBarModel::InsertItem(int folder, int index, const QByteArray& text, int image) {
  if (!FolderValid(folder)) return -1;
  auto& items = m_folders[folder].items;
  Item it;
  it.text = text;
  it.shown = Shown(text);
  it.image = image;
  // The index is settled before the insertion because the shifts below and the returned value need
  // the real position.
  if (index < 0 || index > int(items.size())) index = int(items.size());
  items.insert(items.begin() + index, std::move(it));
  // The selection and hover indices belong to the current folder, so insertions elsewhere leave
  // them alone. With item 2 selected, inserting at 2 makes it 3 and inserting at 3 leaves it; -1
  // never reaches index and stays -1.
  if (folder == m_current) {
    // Keep the selection and the hover on the items they named.
    if (m_selected >= index) ++m_selected;
    if (m_hotItem >= index) ++m_hotItem;
  }
  return index;
}

// The index is not checked, so the caller must pass a valid folder. Scroll position, selection and
// item hover are left as they are; ShowAfresh resets them.
bool NavBarModel::DeleteFolder(int folder) {
  const bool wasCurrent = folder == m_current;
  m_folders.erase(m_folders.begin() + folder);
  if (wasCurrent) {
    m_current = folder - 1;
    // Deleting current folder 0 gives -1 first, which becomes 0 if a folder is left and stays -1
    // if none is.
    if (m_current < 0 && !m_folders.empty()) m_current = 0;
  } else if (m_current > folder) {
    --m_current;  // the same folder stays current under its new index
  }
  m_hotFolder = -1;
  return wasCurrent;
}

bool NavBarModel::DeleteItem(int item) {
  if (!ItemValid(item)) return false;
  auto& items = m_folders[m_current].items;
  items.erase(items.begin() + item);
  if (m_selected == item) {
    m_selected = -1;
    m_pulseDx = m_pulseDy = 0;
  } else if (m_selected > item) {
    --m_selected;
  }
  if (m_hotItem == item) {
    m_hotItem = -1;
    m_hotPressed = false;
  } else if (m_hotItem > item) {
    --m_hotItem;
  }
  // Keeps the scroll position on an existing item: with five items and the first visible at 4, a
  // deletion leaves four and the position becomes 3.
  if (m_firstVisible > 0 && m_firstVisible >= int(items.size()))
    m_firstVisible = std::max(0, int(items.size()) - 1);
  return true;
}

bool NavBarModel::MoveItem(int from, int to) {
  if (!ItemValid(from)) return false;
  auto& items = m_folders[m_current].items;
  Item it = std::move(items[from]);
  items.erase(items.begin() + from);
  // The target is clamped after the removal, so the largest value, the size of the shortened list,
  // puts the item last.
  to = std::clamp(to, 0, int(items.size()));
  items.insert(items.begin() + to, std::move(it));
  if (m_selected == from) {
    m_selected = to;
  } else if (m_selected >= 0) {
    // Repeats the removal and the insertion on the selected index, in that order. Moving 1 to 3
    // with 3 selected gives 2 after the removal, and 2 stays because it lies before 3.
    int s = m_selected;
    if (s > from) --s;
    if (s >= to) ++s;
    m_selected = s;
  }
  m_hotItem = -1;
  m_hotPressed = false;
  m_pulseDx = m_pulseDy = 0;
  return true;
}

void NavBarModel::SetFolderName(int folder, const QByteArray& text) {
  if (!FolderValid(folder)) return;
  m_folders[folder].name = text;
  m_folders[folder].shown = Shown(text);
}

bool NavBarModel::SetItemText(int item, const QByteArray& text) {
  if (!ItemValid(item)) return false;
  Item& it = m_folders[m_current].items[item];
  it.text = text;
  it.shown = Shown(text);
  return true;
}

// The pulse counter is not reset, so the pulse goes on from where it was in its cycle.
void NavBarModel::ShowAfresh() {
  m_firstVisible = 0;
  m_selected = -1;
  m_hotItem = -1;
  m_hotPressed = false;
  m_pulseDx = m_pulseDy = 0;
}

int NavBarModel::ItemCount() const {
  const Folder* f = CurrentFolder();
  return f ? int(f->items.size()) : 0;
}

// An invalid index and a null text both come back as an empty array that is not null.
QByteArray NavBarModel::ItemText(int i) const {
  if (!ItemValid(i)) return QByteArray("");
  const QByteArray& t = ItemAt(i).text;
  return t.isNull() ? QByteArray("") : t;
}

int NavBarModel::ItemImage(int i) const { return ItemValid(i) ? ItemAt(i).image : -1; }

QByteArray NavBarModel::FolderName(int f) const {
  if (!FolderValid(f)) return QByteArray("");
  const QByteArray& n = m_folders[f].name;
  return n.isNull() ? QByteArray("") : n;
}

QWidget* NavBarModel::Window(int f) const {
  if (m_folders.empty()) return nullptr;
  // The current index can itself be -1, so it is still checked after the substitution.
  if (f < 0) f = m_current;
  return FolderValid(f) ? m_folders[f].window : nullptr;
}

// The result -2 is needed because -1 already means that no folder was hot before. An index outside
// the folders is stored as -1.
int NavBarModel::SetHotFolder(int folder) {
  if (folder == m_hotFolder) return -2;
  const int previous = m_hotFolder;
  m_hotFolder = FolderValid(folder) ? folder : -1;
  return previous;
}

bool NavBarModel::SetHotItem(int item, bool pressed, bool selectionKept, int* previous) {
  // Compares with the flag last passed in, not with m_hotPressed, which the branch for a kept
  // selection forces to false. *previous is written only when the result is true.
  if (item == m_hotItem && pressed == m_lastHotPressedFlag) return false;
  m_lastHotPressedFlag = pressed;
  *previous = m_hotItem;
  if (item == m_selected && selectionKept) {
    m_hotItem = -1;
    m_hotPressed = false;
    return true;
  }
  m_hotItem = ItemValid(item) ? item : -1;
  m_hotPressed = pressed;
  return true;
}

void NavBarModel::ForgetHotItem() {
  m_hotItem = -1;
  m_hotPressed = false;
}

void NavBarModel::Select(int item) {
  m_selected = item;
  m_pulseDx = m_pulseDy = 0;
}

PulseStep NavBarModel::PulseTick() {
  if (!ItemValid(m_selected)) return {};
  // The counter runs from -1 to 10, twelve values in all. Ticks 1 and 3 draw with no shift to
  // bring the icon back to rest; the remaining ticks draw nothing.
  if (++m_pulseCounter > 10) m_pulseCounter = -1;
  switch (m_pulseCounter) {
    case 0: return {true, -1, 1};
    case 1: return {true, 0, 0};
    case 2: return {true, 1, 1};
    case 3: return {true, 0, 0};
    default: return {};
  }
}

}  // namespace navbar
