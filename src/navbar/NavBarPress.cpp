#include "navbar/NavBarPress.h"

#include "navbar/NavBarTypes.h"

namespace navbar {

void PressTracker::StartFolder(int folder) {
  kind_ = Kind::Folder;
  index_ = folder;
  pressed_ = true;
  dragging_ = false;
  host_.ShowFolderPressed(folder, true);
  host_.FilterKeys(true);
}

void PressTracker::StartItem(int item) {
  kind_ = Kind::Item;
  index_ = item;
  pressed_ = true;
  dragging_ = false;
  host_.SetHotItem(item, true);
}

void PressTracker::StartScroll(bool up, const Rc& button) {
  kind_ = up ? Kind::ScrollUp : Kind::ScrollDown;
  index_ = -1;
  button_ = button;
  pressed_ = true;
  dragging_ = false;
  host_.SetScrollPressed(up, true, true);
  host_.StartScrollTimer();
  host_.FilterKeys(true);
}

bool PressTracker::Move(QPoint q, bool held) {
  if (kind_ != Kind::None && !held) Cancel();
  switch (kind_) {
    case Kind::None: return false;
    case Kind::Folder: FolderMove(q); break;
    case Kind::Item: ItemMove(q); break;
    case Kind::ScrollUp:
    case Kind::ScrollDown: ScrollMove(q); break;
  }
  return true;
}

void PressTracker::Release(QPoint q) {
  switch (kind_) {
    case Kind::None: break;
    case Kind::Folder: FolderRelease(q); break;
    case Kind::Item: ItemRelease(q); break;
    case Kind::ScrollUp:
    case Kind::ScrollDown: ScrollRelease(q); break;
  }
}

void PressTracker::FolderMove(QPoint q) {
  const Hit h = host_.HitAt(q);
  const bool on = h.kind == NBHT_FOLDER && h.index == index_;
  if (on != pressed_) {
    pressed_ = on;
    host_.ShowFolderPressed(index_, on);
  }
}

void PressTracker::FolderRelease(QPoint q) {
  if (pressed_) {
    pressed_ = false;
    host_.ShowFolderPressed(index_, false);
  }
  kind_ = Kind::None;
  host_.FilterKeys(false);
  // Releasing on any folder's button but the current one selects it.
  const Hit h = host_.HitAt(q);
  if (h.kind == NBHT_FOLDER && h.index != host_.CurrentFolder()) host_.SelectFolder(h.index);
  host_.RestoreCursor(q);
}

void PressTracker::ItemMove(QPoint q) {
  const int i = index_;
  const Hit h = host_.HitAt(q);
  if (dragging_) {
    if (h.kind == NBHT_ITEM) {
      host_.SetDragMark(h.index);
      host_.ShowPressCursor(PressCursor::Drag);
    } else if (host_.BelowLastItem(q.y())) {
      host_.SetDragMark(host_.ItemCount());
      host_.ShowPressCursor(PressCursor::Drag);
    } else {
      host_.SetDragMark(-1);
      host_.ShowPressCursor(PressCursor::NoDrop);
    }
    return;
  }
  if (h.kind == NBHT_ITEM && h.index == i) {
    if (!pressed_) {
      host_.SetHotItem(i, true);
      pressed_ = true;
    }
  } else if (h.kind == NBHT_ITEM) {
    // Onto another item: drawn unpressed, and no drag starts.
    if (pressed_) {
      host_.SetHotItem(i, false);
      pressed_ = false;
    }
  } else if (host_.DragsAllowed()) {
    // A drag starts when the pointer leaves every item.
    host_.SetHotItem(i, true);
    pressed_ = true;
    dragging_ = true;
    host_.ShowPressCursor(PressCursor::Drag);
  }
}

void PressTracker::ItemRelease(QPoint q) {
  const int i = index_;
  const bool dragging = dragging_;
  if (pressed_) {
    host_.SetHotItem(-1, false);
    pressed_ = false;
  }
  kind_ = Kind::None;
  dragging_ = false;
  host_.SetDragMark(-1);
  const Hit h = host_.HitAt(q);
  if (!dragging && h.kind == NBHT_ITEM && h.index == i) {
    host_.ItemClicked(i);
  } else if (dragging && h.kind == NBHT_ITEM && h.index != i) {
    // The item lands just before the item it was dropped on.
    host_.ItemDropped(i, h.index < i ? h.index : h.index - 1);
  } else if (dragging && h.kind != NBHT_ITEM && host_.BelowLastItem(q.y())) {
    host_.ItemDropped(i, host_.ItemCount() - 1);
  }
  if (dragging) host_.DragEnded();
  host_.RestoreCursor(q);
}

void PressTracker::ScrollMove(QPoint q) {
  const bool inside = button_.contains(q.x(), q.y());
  if (inside != pressed_) {
    pressed_ = inside;
    host_.SetScrollShown(Up(), inside);
    host_.SetScrollPressed(Up(), inside, true);
  }
}

void PressTracker::ScrollRelease(QPoint q) {
  const bool up = Up();
  if (pressed_) {
    pressed_ = false;
    host_.SetScrollPressed(up, false, true);
  }
  host_.SetScrollShown(up, false);
  if (button_.contains(q.x(), q.y())) host_.ScrollStep(up);
  EndScroll();
}

bool PressTracker::Tick(bool scrollTimer, QPoint q) {
  if (!Scrolling()) return false;
  if (!scrollTimer || !pressed_) return true;
  const bool up = Up();
  if (button_.contains(q.x(), q.y())) {
    host_.SetScrollPressed(up, true, false);
    // Holding stops by itself at the first or the last position.
    if (!host_.ScrollStep(up)) EndScroll();
  } else {
    host_.SetScrollPressed(up, false, false);
  }
  return true;
}

void PressTracker::EndScroll() {
  host_.StopScrollTimer();
  kind_ = Kind::None;
  pressed_ = false;
  host_.FilterKeys(false);
  host_.ResetScrollButtons();
}

void PressTracker::Cancel() {
  switch (kind_) {
    case Kind::None: return;
    case Kind::Folder:
      host_.ShowFolderPressed(index_, false);
      host_.FilterKeys(false);
      break;
    case Kind::Item:
      host_.SetHotItem(-1, false);
      host_.SetDragMark(-1);
      if (dragging_) host_.DragEnded();
      break;
    case Kind::ScrollUp:
    case Kind::ScrollDown:
      EndScroll();
      break;
  }
  kind_ = Kind::None;
  pressed_ = false;
  dragging_ = false;
  host_.ArrowCursor();
}

}  // namespace navbar
