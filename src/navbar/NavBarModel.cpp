#include "navbar/NavBarModel.h"

#include <algorithm>

#include "platform/codepage.h"

namespace navbar {

namespace {
QString Shown(const QByteArray& gbkText) { return gbkText.isNull() ? QString() : cp936::toText(gbkText); }
}  // namespace

int NavBarModel::AppendFolder(const QByteArray& name, QWidget* window) {
  Folder f;
  f.name = name;
  f.shown = Shown(name);
  f.window = window;
  folders_.push_back(std::move(f));
  return FolderCount() - 1;
}

int NavBarModel::InsertItem(int folder, int index, const QByteArray& text, int image) {
  if (!FolderValid(folder)) return -1;
  auto& items = folders_[folder].items;
  Item it;
  it.text = text;
  it.shown = Shown(text);
  it.image = image;
  if (index < 0 || index > int(items.size())) index = int(items.size());
  items.insert(items.begin() + index, std::move(it));
  if (folder == current_) {
    // Keep the selection and the hover on the items they named.
    if (selected_ >= index) ++selected_;
    if (hotItem_ >= index) ++hotItem_;
  }
  return index;
}

bool NavBarModel::DeleteFolder(int folder) {
  const bool wasCurrent = folder == current_;
  folders_.erase(folders_.begin() + folder);
  if (wasCurrent) {
    current_ = folder - 1;
    if (current_ < 0 && !folders_.empty()) current_ = 0;
  } else if (current_ > folder) {
    --current_;  // the same folder stays current under its new index
  }
  hotFolder_ = -1;
  return wasCurrent;
}

bool NavBarModel::DeleteItem(int item) {
  if (!ItemValid(item)) return false;
  auto& items = folders_[current_].items;
  items.erase(items.begin() + item);
  if (selected_ == item) {
    selected_ = -1;
    pulseDx_ = pulseDy_ = 0;
  } else if (selected_ > item) {
    --selected_;
  }
  if (hotItem_ == item) {
    hotItem_ = -1;
    hotPressed_ = false;
  } else if (hotItem_ > item) {
    --hotItem_;
  }
  if (firstVisible_ > 0 && firstVisible_ >= int(items.size())) firstVisible_ = std::max(0, int(items.size()) - 1);
  return true;
}

bool NavBarModel::MoveItem(int from, int to) {
  if (!ItemValid(from)) return false;
  auto& items = folders_[current_].items;
  Item it = std::move(items[from]);
  items.erase(items.begin() + from);
  to = std::clamp(to, 0, int(items.size()));
  items.insert(items.begin() + to, std::move(it));
  if (selected_ == from) {
    selected_ = to;
  } else if (selected_ >= 0) {
    int s = selected_;
    if (s > from) --s;
    if (s >= to) ++s;
    selected_ = s;
  }
  hotItem_ = -1;
  hotPressed_ = false;
  pulseDx_ = pulseDy_ = 0;
  return true;
}

void NavBarModel::SetFolderName(int folder, const QByteArray& text) {
  if (!FolderValid(folder)) return;
  folders_[folder].name = text;
  folders_[folder].shown = Shown(text);
}

bool NavBarModel::SetItemText(int item, const QByteArray& text) {
  if (!ItemValid(item)) return false;
  Item& it = folders_[current_].items[item];
  it.text = text;
  it.shown = Shown(text);
  return true;
}

void NavBarModel::ShowAfresh() {
  firstVisible_ = 0;
  selected_ = -1;
  hotItem_ = -1;
  hotPressed_ = false;
  pulseDx_ = pulseDy_ = 0;
}

int NavBarModel::ItemCount() const {
  const Folder* f = CurrentFolder();
  return f ? int(f->items.size()) : 0;
}

QByteArray NavBarModel::ItemText(int i) const {
  if (!ItemValid(i)) return QByteArray("");
  const QByteArray& t = ItemAt(i).text;
  return t.isNull() ? QByteArray("") : t;
}

int NavBarModel::ItemImage(int i) const { return ItemValid(i) ? ItemAt(i).image : -1; }

QByteArray NavBarModel::FolderName(int f) const {
  if (!FolderValid(f)) return QByteArray("");
  const QByteArray& n = folders_[f].name;
  return n.isNull() ? QByteArray("") : n;
}

QWidget* NavBarModel::Window(int f) const {
  if (folders_.empty()) return nullptr;
  if (f < 0) f = current_;
  return FolderValid(f) ? folders_[f].window : nullptr;
}

int NavBarModel::SetHotFolder(int folder) {
  if (folder == hotFolder_) return -2;
  const int previous = hotFolder_;
  hotFolder_ = FolderValid(folder) ? folder : -1;
  return previous;
}

bool NavBarModel::SetHotItem(int item, bool pressed, bool selectionKept, int* previous) {
  if (item == hotItem_ && pressed == lastHotPressedFlag_) return false;
  lastHotPressedFlag_ = pressed;
  *previous = hotItem_;
  if (item == selected_ && selectionKept) {
    hotItem_ = -1;
    hotPressed_ = false;
    return true;
  }
  hotItem_ = ItemValid(item) ? item : -1;
  hotPressed_ = pressed;
  return true;
}

void NavBarModel::ForgetHotItem() {
  hotItem_ = -1;
  hotPressed_ = false;
}

void NavBarModel::Select(int item) {
  selected_ = item;
  pulseDx_ = pulseDy_ = 0;
}

PulseStep NavBarModel::PulseTick() {
  if (!ItemValid(selected_)) return {};
  if (++pulseCounter_ > 10) pulseCounter_ = -1;
  switch (pulseCounter_) {
    case 0: return {true, -1, 1};
    case 1: return {true, 0, 0};
    case 2: return {true, 1, 1};
    case 3: return {true, 0, 0};
    default: return {};
  }
}

}  // namespace navbar
