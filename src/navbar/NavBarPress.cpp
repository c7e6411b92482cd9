/*
 * Turns one mouse press at a time into calls on the host. A Start method records what was pressed
 * and shows its pressed look; Move and Release dispatch on that kind to the matching handler, and
 * Tick repeats a held scroll. m_pressed remembers the pressed look, which lets FolderMove and
 * ScrollMove skip redraws while nothing changes. A press ends through Release, Cancel or a scroll
 * that runs out; m_kind is then None, and later calls have no effect until the next Start.
 */
#include "navbar/NavBarPress.h"

#include "navbar/NavBarTypes.h"

namespace navbar {

void PressTracker::StartFolder(int folder) {
  m_kind = Kind::Folder;
  m_index = folder;
  m_pressed = true;
  m_dragging = false;
  m_host.ShowFolderPressed(folder, true);
  m_host.FilterKeys(true);
}

void PressTracker::StartItem(int item) {
  m_kind = Kind::Item;
  m_index = item;
  m_pressed = true;
  m_dragging = false;
  m_host.SetHotItem(item, true);
}

void PressTracker::StartScroll(bool up, const Rc& button) {
  m_kind = up ? Kind::ScrollUp : Kind::ScrollDown;
  m_index = -1;
  m_button = button;
  m_pressed = true;
  m_dragging = false;
  m_host.SetScrollPressed(up, true, true);
  m_host.StartScrollTimer();
  m_host.FilterKeys(true);
}

bool PressTracker::Move(QPoint q, bool held) {
  // Cancel leaves m_kind at None, so the switch below returns false and the same move counts as a
  // hover.
  if (m_kind != Kind::None && !held) Cancel();
  switch (m_kind) {
    case Kind::None: return false;
    case Kind::Folder: FolderMove(q); break;
    case Kind::Item: ItemMove(q); break;
    case Kind::ScrollUp:
    case Kind::ScrollDown: ScrollMove(q); break;
  }
  return true;
}

void PressTracker::Release(QPoint q) {
  switch (m_kind) {
    case Kind::None: break;
    case Kind::Folder: FolderRelease(q); break;
    case Kind::Item: ItemRelease(q); break;
    case Kind::ScrollUp:
    case Kind::ScrollDown: ScrollRelease(q); break;
  }
}

void PressTracker::FolderMove(QPoint q) {
  const Hit h = m_host.HitAt(q);
  // The index must match too: with folder 2 pressed, moving onto folder 3 shows folder 2
  // unpressed, and coming back presses it again.
  const bool on = h.kind == NBHT_FOLDER && h.index == m_index;
  if (on != m_pressed) {
    m_pressed = on;
    m_host.ShowFolderPressed(m_index, on);
  }
}

void PressTracker::FolderRelease(QPoint q) {
  if (m_pressed) {
    m_pressed = false;
    m_host.ShowFolderPressed(m_index, false);
  }
  // The press is over before SelectFolder runs, so a host that calls back into the tracker from
  // there finds nothing held.
  m_kind = Kind::None;
  m_host.FilterKeys(false);
  // Releasing on any folder's button but the current one selects it.
  const Hit h = m_host.HitAt(q);
  if (h.kind == NBHT_FOLDER && h.index != m_host.CurrentFolder()) m_host.SelectFolder(h.index);
  m_host.RestoreCursor(q);
}

void PressTracker::ItemMove(QPoint q) {
  const int i = m_index;
  const Hit h = m_host.HitAt(q);
  if (m_dragging) {
    if (h.kind == NBHT_ITEM) {
      // The mark names a gap: an item's index means before that item, ItemCount() means after the
      // last one.
      m_host.SetDragMark(h.index);
      m_host.ShowPressCursor(PressCursor::Drag);
    } else if (m_host.BelowLastItem(q.y())) {
      m_host.SetDragMark(m_host.ItemCount());
      m_host.ShowPressCursor(PressCursor::Drag);
    } else {
      m_host.SetDragMark(-1);
      m_host.ShowPressCursor(PressCursor::NoDrop);
    }
    return;
  }
  if (h.kind == NBHT_ITEM && h.index == i) {
    if (!m_pressed) {
      m_host.SetHotItem(i, true);
      m_pressed = true;
    }
  } else if (h.kind == NBHT_ITEM) {
    // Onto another item: drawn unpressed, and no drag starts.
    if (m_pressed) {
      m_host.SetHotItem(i, false);
      m_pressed = false;
    }
  } else if (m_host.DragsAllowed()) {
    // A drag starts when the pointer leaves every item.
    m_host.SetHotItem(i, true);
    // Crossing a neighbour may have left the item drawn unpressed, so look and flag are both set
    // again; ItemRelease clears the hot item only when the flag is set.
    m_pressed = true;
    m_dragging = true;
    m_host.ShowPressCursor(PressCursor::Drag);
  }
}

void PressTracker::ItemRelease(QPoint q) {
  const int i = m_index;
  // Copied because the members are reset before the host is told, while the choice between click
  // and drop still depends on them.
  const bool dragging = m_dragging;
  if (m_pressed) {
    m_host.SetHotItem(-1, false);
    m_pressed = false;
  }
  m_kind = Kind::None;
  m_dragging = false;
  m_host.SetDragMark(-1);
  const Hit h = m_host.HitAt(q);
  // With five items, item 1 dropped on item 4 goes to 3, because taking it out moves item 4 down
  // to 3; item 4 dropped on item 1 goes to 1. Below the last item the target is 4, the end of the
  // list without the dragged one. A drag released on its own item is neither a click nor a move.
  if (!dragging && h.kind == NBHT_ITEM && h.index == i) {
    m_host.ItemClicked(i);
  } else if (dragging && h.kind == NBHT_ITEM && h.index != i) {
    // The item lands just before the item it was dropped on.
    m_host.ItemDropped(i, h.index < i ? h.index : h.index - 1);
  } else if (dragging && h.kind != NBHT_ITEM && m_host.BelowLastItem(q.y())) {
    m_host.ItemDropped(i, m_host.ItemCount() - 1);
  }
  // Comes after ItemDropped so that the repaint shows the new order.
  if (dragging) m_host.DragEnded();
  m_host.RestoreCursor(q);
}

void PressTracker::ScrollMove(QPoint q) {
  const bool inside = m_button.contains(q.x(), q.y());
  if (inside != m_pressed) {
    m_pressed = inside;
    m_host.SetScrollShown(Up(), inside);
    m_host.SetScrollPressed(Up(), inside, true);
  }
}

void PressTracker::ScrollRelease(QPoint q) {
  const bool up = Up();
  if (m_pressed) {
    m_pressed = false;
    m_host.SetScrollPressed(up, false, true);
  }
  m_host.SetScrollShown(up, false);
  // This step comes on top of those made by Tick, so a click too short for a tick still scrolls
  // once. The result is not needed, as the press ends either way.
  if (m_button.contains(q.x(), q.y())) m_host.ScrollStep(up);
  EndScroll();
}

bool PressTracker::Tick(bool scrollTimer, QPoint q) {
  if (!Scrolling()) return false;
  // An unpressed button scrolls nothing, but the press still owns the bar's ticks, hence true.
  if (!scrollTimer || !m_pressed) return true;
  const bool up = Up();
  if (m_button.contains(q.x(), q.y())) {
    m_host.SetScrollPressed(up, true, false);
    // Holding stops by itself at the first or the last position.
    if (!m_host.ScrollStep(up)) EndScroll();
  } else {
    // m_pressed stays true, so the next ScrollMove outside the button still sees a change and does
    // the repaint this call leaves out.
    m_host.SetScrollPressed(up, false, false);
  }
  return true;
}

void PressTracker::EndScroll() {
  m_host.StopScrollTimer();
  m_kind = Kind::None;
  m_pressed = false;
  m_host.FilterKeys(false);
  m_host.ResetScrollButtons();
}

void PressTracker::Cancel() {
  switch (m_kind) {
    case Kind::None: return;
    case Kind::Folder:
      m_host.ShowFolderPressed(m_index, false);
      m_host.FilterKeys(false);
      break;
    case Kind::Item:
      // StartItem does not turn the key filter on, so unlike the other kinds there is none to turn
      // off.
      m_host.SetHotItem(-1, false);
      m_host.SetDragMark(-1);
      if (m_dragging) m_host.DragEnded();
      break;
    case Kind::ScrollUp:
    case Kind::ScrollDown: EndScroll(); break;
  }
  m_kind = Kind::None;
  m_pressed = false;
  m_dragging = false;
  m_host.ArrowCursor();
}

}  // namespace navbar
