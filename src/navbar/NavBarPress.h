#pragma once
// The press and drag state machine of the navigation bar: what a held left
// button on a folder button, an item or a scroll button does as the pointer
// moves and is released, and the drag of an item to another place. It owns
// only the press's own state; the looks, the geometry and the notifications
// come from its host (the bar), so it runs the same against a test's host.
#include <QPoint>

#include "navbar/NavBarGeometry.h"

namespace navbar {

enum class PressCursor { Drag, NoDrop };

class PressHost {
 public:
  virtual ~PressHost() = default;
  // Geometry of the current state.
  virtual Hit HitAt(QPoint q) const = 0;
  // Whether y lies below the last item's rectangle and inside the content.
  virtual bool BelowLastItem(int y) const = 0;
  virtual int ItemCount() const = 0;
  virtual int CurrentFolder() const = 0;
  virtual bool DragsAllowed() const = 0;

  // Looks.
  virtual void ShowFolderPressed(int folder, bool pressed) = 0;
  virtual void SetHotItem(int item, bool pressed) = 0;
  virtual void SetDragMark(int m) = 0;  // -1: none
  // The held scroll button: its pressed look (repainted when asked) and
  // whether the bar counts it as shown.
  virtual void SetScrollPressed(bool up, bool pressed, bool repaint) = 0;
  virtual void SetScrollShown(bool up, bool shown) = 0;
  // Both scroll buttons back to what the next paint lays out.
  virtual void ResetScrollButtons() = 0;
  virtual void ShowPressCursor(PressCursor c) = 0;
  // The cursor the pointer gets without a press (after the release at q).
  virtual void RestoreCursor(QPoint q) = 0;
  virtual void ArrowCursor() = 0;

  // The press's side effects.
  virtual void FilterKeys(bool on) = 0;  // key-downs other than Escape dropped
  virtual void StartScrollTimer() = 0;
  virtual void StopScrollTimer() = 0;
  virtual bool ScrollStep(bool up) = 0;  // false when no step is possible
  virtual void SelectFolder(int folder) = 0;
  virtual void ItemClicked(int item) = 0;
  // A drag of item ended at another place: `to` is its index in the list
  // without it. The host asks its owner and moves the item when allowed.
  virtual void ItemDropped(int item, int to) = 0;
  virtual void DragEnded() = 0;  // the whole bar is repainted
};

class PressTracker {
 public:
  enum class Kind { None, Folder, Item, ScrollUp, ScrollDown };

  explicit PressTracker(PressHost& host) : m_host(host) {}

  Kind Active() const { return m_kind; }
  bool Scrolling() const { return m_kind == Kind::ScrollUp || m_kind == Kind::ScrollDown; }
  bool Dragging() const { return m_dragging; }
  bool Pressed() const { return m_pressed; }

  void StartFolder(int folder);
  void StartItem(int item);
  void StartScroll(bool up, const Rc& button);

  // A pointer move; `held` says whether the left button is still down (a
  // move without it ends a press whose release went elsewhere). False when
  // no press is tracked after it: the move is a hover.
  bool Move(QPoint q, bool held);
  void Release(QPoint q);
  // A tick of the scroll repeat at pointer position q. True when a scroll
  // press owns the bar's ticks (every other timer of the bar skips them).
  bool Tick(bool scrollTimer, QPoint q);
  // Ends a press without its release: the press looks go, nothing is sent.
  void Cancel();

 private:
  void FolderMove(QPoint q);
  void ItemMove(QPoint q);
  void ScrollMove(QPoint q);
  void FolderRelease(QPoint q);
  void ItemRelease(QPoint q);
  void ScrollRelease(QPoint q);
  void EndScroll();
  bool Up() const { return m_kind == Kind::ScrollUp; }

  PressHost& m_host;
  Kind m_kind = Kind::None;
  int m_index = -1;
  bool m_pressed = false;
  bool m_dragging = false;
  Rc m_button;  // the held scroll button, from the last paint
};

}  // namespace navbar
