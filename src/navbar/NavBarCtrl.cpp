/*
 * Shows a stack of folder buttons with the current folder's items, and turns mouse, timer and key
 * events into model changes and owner notifications. Painting has two layers: RenderFull draws
 * buttons, items and scroll arrows into m_buffer whenever m_bufferDirty is set, and PaintOverlays
 * adds hover, press, pulse and drag marks on top at each paint. Mouse events go to m_press first,
 * which calls back into the methods here to scroll, click, drop or change a cursor. RenderFull
 * also lays out m_buttons, which HitTest reads, so hits on the scroll arrows follow the last
 * rebuild of the buffer.
 */
#include "navbar/NavBarCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>

#include "navbar/DrawHelpers.h"
#include "navbar/FolderSlide.h"
#include "navbar/ImageList.h"
#include "navbar/NavBarCursors.h"
#include "platform/syscolors.h"

using navbar::Hit;
using navbar::ItemLayout;
using navbar::Rc;

namespace {

constexpr int kHoverTimer = 1;
constexpr int kScrollTimer = 2;
constexpr int kPulseTimer = 3;
// Periods are in milliseconds, so the pointer is polled ten times a second while something is hot.
constexpr int kHoverPeriod = 100;
constexpr int kScrollPeriod = 300;

}  // namespace

CNavBarCtrl::CNavBarCtrl(QWidget* parent)
    : QWidget(parent),
      m_painter(navbar::Palette::System(), navbar::DefaultGuiFont()),
      m_timers(this, [this](int id) { OnTimer(id); }) {
  setFont(m_painter.Font());
  m_hand = navbar::HandCursorShape();
  m_drag = navbar::DragCursorShape();
  m_noDrop = navbar::NoDropCursorShape();
  // Without tracking, Qt sends moves only while a button is held, and Hover would not run.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // With these set Qt clears nothing before a paint, so paintEvent must cover its whole region
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

// The bar's own FilterKeys: a derived class is already gone here.
CNavBarCtrl::~CNavBarCtrl() { CNavBarCtrl::FilterKeys(false); }

bool CNavBarCtrl::Create(const QRect& rect, QWidget* parent, int id, unsigned flags, bool visible) {
  m_flags = flags;
  m_id = id;
  // Reparenting hides the widget and moves it to (0, 0), so the geometry and visibility are set
  // after it. A null parent keeps the present one.
  if (parent && parent != parentWidget()) setParent(parent);
  setGeometry(rect);
  setVisible(visible);
  return true;
}

// Marks the buffer stale without scheduling a paint, so the new pictures appear at the next paint.
// Null means an unknown kind or that no list was attached before.
CImageList* CNavBarCtrl::SetImageList(CImageList* list, int kind) {
  CImageList* old = nullptr;
  if (kind == NBIL_SMALL) {
    old = m_smallList;
    m_smallList = list;
  } else if (kind == NBIL_LARGE) {
    old = m_largeList;
    m_largeList = list;
  } else {
    return nullptr;
  }
  m_bufferDirty = true;
  return old;
}

CImageList* CNavBarCtrl::GetImageList(int kind) const {
  return kind == NBIL_SMALL ? m_smallList : kind == NBIL_LARGE ? m_largeList : nullptr;
}

int CNavBarCtrl::AppendFolder(const QByteArray& name) { return AppendFolderWindow(name, nullptr); }

// The window is not positioned here; that happens when its folder is selected, on a resize or when
// a folder is deleted.
int CNavBarCtrl::AppendFolderWindow(const QByteArray& name, QWidget* window) {
  m_bufferDirty = true;
  return m_model.AppendFolder(name, window);
}

int CNavBarCtrl::InsertItem(int folder, int index, const QByteArray& text, int image) {
  const int at = m_model.InsertItem(folder, index, text, image);
  if (at >= 0) m_bufferDirty = true;
  return at;
}

void CNavBarCtrl::DeleteFolder(int folder) {
  if (!m_model.FolderValid(folder)) return;
  // The window stays its owner's; it only stops covering the content.
  if (folder == m_model.Current()) {
    // Hidden before the model drops the folder, because afterwards this index no longer leads to
    // the window.
    if (QWidget* w = m_model.Window(folder)) w->hide();
  }
  if (m_model.DeleteFolder(folder)) ShowCurrentFolderAfresh();  // another folder's items are now on show
  // One folder fewer makes the content one button height taller, so the remaining windows have to
  // follow.
  PlaceFolderWindows();
  InvalidateAll();
}

void CNavBarCtrl::ShowCurrentFolderAfresh() {
  // The current folder from its top, nothing selected, hot or pulsing, and
  // its window (if it has one) on the content rectangle.
  m_model.ShowAfresh();
  if (QWidget* w = GetFolderWindow(-1)) {
    w->setGeometry(GetContentRect().q());
    w->show();
  }
}

void CNavBarCtrl::DeleteItem(int item) {
  if (m_model.DeleteItem(item)) Invalidate(GetContentRect());
}

// Selecting the current folder again skips the slide but still resets scrolling and selection and
// notifies the owner. The slide runs before the model changes, since it needs the old folder as
// its start. The notification comes after the change, so an owner that queries the bar from its
// handler sees the new folder.
void CNavBarCtrl::SelectFolder(int folder) {
  if (QWidget* w = GetFolderWindow(-1)) w->hide();
  // Stays 0 unless a slide runs below.
  m_lastSlideSteps = 0;
  const int current = m_model.Current();
  if (folder != current && (m_flags & NBS_ANIMATE) && slideDelay >= 0 && m_model.CurrentValid() &&
      m_model.FolderValid(folder)) {
    RunSlide(current, folder);
  }
  m_model.SetCurrent(folder);
  ShowCurrentFolderAfresh();
  NavBarNotifyInfo info;
  info.index = folder;
  Notify(NBN_FOLDERCHANGED, &info);
  InvalidateAll();
}

int CNavBarCtrl::GetItemCount() const { return m_model.ItemCount(); }
QByteArray CNavBarCtrl::GetItemText(int item) const { return m_model.ItemText(item); }
int CNavBarCtrl::GetItemImage(int item) const { return m_model.ItemImage(item); }
QByteArray CNavBarCtrl::GetFolderName(int folder) const { return m_model.FolderName(folder); }

void CNavBarCtrl::SetFolderName(int folder, const QByteArray& text) {
  m_model.SetFolderName(folder, text);
  m_bufferDirty = true;
}

void CNavBarCtrl::SetItemText(int item, const QByteArray& text) {
  if (m_model.SetItemText(item, text)) m_bufferDirty = true;
}

void CNavBarCtrl::SetSmallIcons(bool on) {
  m_model.SetFirstVisible(0);
  if (on == HasSmallIcons()) return;
  if (on) m_flags |= NBS_SMALLICONS;
  else m_flags &= ~unsigned(NBS_SMALLICONS);
  Invalidate(GetContentRect());
}

QWidget* CNavBarCtrl::GetFolderWindow(int folder) const { return m_model.Window(folder); }

// A period of zero or less stops the timer. m_pulsePeriod is kept because SetHotItem and
// ItemClicked also use it to tell whether the selection pulses.
void CNavBarCtrl::SetSelectionPulse(int ms) {
  m_pulsePeriod = ms;
  if (ms <= 0) m_timers.KillTimer(kPulseTimer);
  else m_timers.SetTimer(kPulseTimer, ms);
}

// ---------------------------------------------------------------- geometry

ItemLayout CNavBarCtrl::Layout(const Measurer& m) const {
  // Sizes are measured through m on first request and kept only in this layout object, so code
  // that needs several rectangles should reuse one layout.
  return ItemLayout(GetContentRect(), HasSmallIcons(), m_model.FirstVisible(), m);
}

Rc CNavBarCtrl::GetFolderRect(int folder) const {
  return navbar::FolderButtonRect(Client(), m_model.FolderCount(), m_model.Current(), folder);
}

Rc CNavBarCtrl::GetContentRect() const {
  return navbar::ContentRect(Client(), m_model.FolderCount(), m_model.Current());
}

// An item scrolled off the top gets a rectangle above the content, as positions are counted from
// the first visible item in both directions.
Rc CNavBarCtrl::GetItemRect(int item) const {
  const Measurer m(*this, m_model.Current());
  return Layout(m).ItemRect(item);
}

Rc CNavBarCtrl::GetIconRect(int item) const {
  const Measurer m(*this, m_model.Current());
  return Layout(m).IconRect(item);
}

Rc CNavBarCtrl::GetLabelRect(int item) const {
  const Measurer m(*this, m_model.Current());
  return Layout(m).LabelRect(item);
}

// Counts only items that fit completely. If not even the first visible one fits, the result is one
// less than it: 1 when the first visible item is 2.
int CNavBarCtrl::GetLastVisibleItem() const {
  const Measurer m(*this, m_model.Current());
  return Layout(m).LastVisible();
}

bool CNavBarCtrl::BelowLastItem(int y) const {
  const Measurer m(*this, m_model.Current());
  return Layout(m).BelowLastItem(y);
}

// Scroll arrows win over folder buttons, and those over items, so an item lying under a shown
// arrow cannot be hit there.
Hit CNavBarCtrl::HitTest(QPoint p) const {
  const Measurer m(*this, m_model.Current());
  return navbar::HitTest(p.x(), p.y(), Client(), m_model.FolderCount(), m_model.Current(), Layout(m),
                         m_buttons);
}

CImageList* CNavBarCtrl::ViewList() const { return HasSmallIcons() ? m_smallList : m_largeList; }

bool CNavBarCtrl::FocusInChild() const {
  QWidget* f = QApplication::focusWidget();
  // Focus on the bar itself does not count, only on a widget inside it, such as an open rename
  // editor.
  return f && f != this && isAncestorOf(f);
}

long CNavBarCtrl::Notify(int code, NavBarNotifyInfo* info) {
  INavBarOwner* owner = m_owner ? m_owner : dynamic_cast<INavBarOwner*>(parentWidget());
  // No owner reads as 0, which ItemDropped takes as a refusal.
  return owner ? owner->OnNavBarNotify(code, info) : 0;
}

// ---------------------------------------------------------------- invalidation

void CNavBarCtrl::Invalidate(const Rc& r) {
  // The flag makes the whole buffer stale; r only limits which part of the screen is refreshed.
  m_bufferDirty = true;
  update(r.q());
}

void CNavBarCtrl::InvalidateAll() {
  m_bufferDirty = true;
  update();
}

void CNavBarCtrl::UpdateOverlay(const QRegion& r) {
  if (!r.isEmpty()) update(r);
}

QRegion CNavBarCtrl::HotFolderPixels(int folder) const {
  return m_model.FolderValid(folder) ? navbar::HotFolderRegion(GetFolderRect(folder)) : QRegion();
}

QRegion CNavBarCtrl::HotItemPixels(int item) const {
  return m_model.ItemValid(item) ? navbar::HotItemRegion(GetIconRect(item), GetContentRect()) : QRegion();
}

bool CNavBarCtrl::PulseArea(navbar::PulseArea* area) const {
  // A true result also tells PaintOverlays that ViewList() is not null, which it relies on when it
  // dereferences the list.
  if (!ViewList()) return false;
  const Measurer m(*this, m_model.Current());
  return navbar::NavBarPainter::PulseAreaOf(Layout(m), m_model.Selected(), area);
}

Rc CNavBarCtrl::DragMarkBand(int m) const {
  const Measurer ms(*this, m_model.Current());
  return navbar::NavBarPainter::DragMarkBand(Layout(ms), m);
}

// ---------------------------------------------------------------- hover, press frames

void CNavBarCtrl::SetHotFolder(int folder) {
  if (FocusInChild()) return;
  const int previous = m_model.SetHotFolder(folder);
  // The model answers -2 when there is nothing to repaint. Otherwise the old button loses its
  // lines and the new one gains them, so both regions are refreshed.
  if (previous == -2) return;
  UpdateOverlay(HotFolderPixels(previous));
  UpdateOverlay(HotFolderPixels(m_model.HotFolder()));
}

void CNavBarCtrl::SetHotItem(int item, bool pressed) {
  if (FocusInChild()) return;
  const bool selectionKept = m_pulsePeriod > 0 || (m_flags & NBS_MARKSELECTION);
  int previous = -1;
  if (!m_model.SetHotItem(item, pressed, selectionKept, &previous)) return;
  UpdateOverlay(HotItemPixels(previous));
  UpdateOverlay(HotItemPixels(m_model.HotItem()));
}

// A shift of (0, 0) puts the icon to rest: PaintOverlays then draws no pulse icon, and the
// buffer's unshifted one shows again.
void CNavBarCtrl::DrawSelectedShifted(int dx, int dy) {
  navbar::PulseArea a;
  if (!PulseArea(&a)) return;
  m_model.SetPulseShift(dx, dy);
  UpdateOverlay(QRegion(a.area.q()));
}

// ---------------------------------------------------------------- painting

void CNavBarCtrl::RenderFull(QImage& img) {
  QPainter p(&img);
  p.setFont(m_painter.Font());
  const int n = m_model.FolderCount();
  const Rc r = GetContentRect();
  const bool hasWindow = GetFolderWindow(-1) != nullptr;
  // The content is left unfilled only when the current folder's window covers it.
  if (n == 0 || !hasWindow) navbar::FillSolidRect(p, r, m_painter.Colours().background);
  for (int i = 0; i < n; ++i) m_painter.FolderButton(p, GetFolderRect(i), m_model.FolderAt(i).shown);
  if (n == 0 || hasWindow || !m_model.CurrentValid()) {
    // Clears the shown flags, so HitTest finds no arrows where none were drawn.
    m_buttons = {};
    return;
  }
  const Measurer m(*this, m_model.Current());
  const ItemLayout layout = Layout(m);
  m_buttons = layout.Buttons(GetSystemMetrics(SM_CXVSCROLL));
  if (m_buttons.upShown) navbar::DrawScrollArrow(p, m_buttons.up, true, m_upPressed);
  if (m_buttons.downShown) navbar::DrawScrollArrow(p, m_buttons.down, false, m_downPressed);
  // Hidden arrows keep their rectangles in m_buttons, so the flags decide which ones join the
  // region.
  QRegion shownButtons;
  if (m_buttons.upShown) shownButtons += m_buttons.up.q();
  if (m_buttons.downShown) shownButtons += m_buttons.down.q();
  const int marked = (m_flags & NBS_MARKSELECTION) ? m_model.Selected() : -1;
  m_painter.Items(p, layout, m_model.CurrentFolder()->items, ViewList(), r, shownButtons, marked);
}

void CNavBarCtrl::PaintOverlays(QPainter& p) {
  if (m_model.FolderValid(m_pressedFolder)) {
    m_painter.FolderPressed(p, GetFolderRect(m_pressedFolder), m_model.FolderAt(m_pressedFolder).shown);
  }
  if (m_model.FolderValid(m_model.HotFolder()))
    m_painter.HotFolderLines(p, GetFolderRect(m_model.HotFolder()));
  const bool items = !GetFolderWindow(-1);
  if (items && m_model.ItemValid(m_model.HotItem())) {
    // The frame is one pixel larger than the icon on each side; the clip keeps it off the folder
    // buttons, and restore lifts it for the overlays that follow.
    p.save();
    p.setClipRect(GetContentRect().q(), Qt::IntersectClip);
    m_painter.HotItemFrame(p, GetIconRect(m_model.HotItem()).inflated(1, 1), m_model.HotPressed());
    p.restore();
  }
  if (items && (m_model.PulseDx() || m_model.PulseDy())) {
    navbar::PulseArea a;
    if (PulseArea(&a)) {
      m_painter.PulseIcon(p, a, *ViewList(), m_model.ItemAt(m_model.Selected()).image, m_model.PulseDx(),
                          m_model.PulseDy());
    }
  }
  if (m_dragMark >= 0) {
    const Measurer m(*this, m_model.Current());
    m_painter.DragMark(p, Layout(m), m_dragMark);
  }
}

void CNavBarCtrl::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // While a slide runs, its own picture is shown and neither the buffer nor the overlays are used.
  if (m_slide) {
    for (const QRect& r : e->region()) p.drawImage(r, m_slide->Screen(), r);
    return;
  }
  const qreal dpr = devicePixelRatioF();
  // The buffer is in device pixels: a bar of 200 by 400 at a ratio of 1.5 needs 300 by 600. A move
  // to a screen with another ratio therefore rebuilds it too.
  const QSize want = size() * dpr;
  if (m_bufferDirty || m_buffer.size() != want) {
    if (m_buffer.size() != want) {
      m_buffer = QImage(want, QImage::Format_ARGB32_Premultiplied);
      // Lets RenderFull go on drawing in the bar's logical coordinates.
      m_buffer.setDevicePixelRatio(dpr);
    }
    m_buffer.fill(m_painter.Colours().background);
    RenderFull(m_buffer);
    m_bufferDirty = false;
    // A hover that cannot be set again now (the focus is in a child window) is forgotten.
    if (FocusInChild()) {
      m_model.ForgetHotFolder();
      m_model.ForgetHotItem();
    }
  }
  for (const QRect& r : e->region()) {
    // The source rectangle counts device pixels: at a ratio of 2, a region of 30 by 40 at (10, 20)
    // is copied from 60 by 80 at (20, 40).
    p.drawImage(QRectF(r), m_buffer, QRectF(QRectF(r).topLeft() * dpr, QRectF(r).size() * dpr));
  }
  // Drawn on the widget and not into the buffer, so an overlay is erased by copying its pixels
  // from the buffer again.
  PaintOverlays(p);
}

void CNavBarCtrl::PlaceFolderWindows() {
  const QRect r = GetContentRect().q();
  for (const navbar::Folder& f : m_model.Folders()) {
    if (f.window) f.window->setGeometry(r);
  }
}

void CNavBarCtrl::resizeEvent(QResizeEvent*) {
  // The arrow rectangles belong to the old size, so they are not hit until the next paint lays
  // them out. Qt repaints after a resize by itself, hence no update here.
  m_buttons.upShown = m_buttons.downShown = false;
  PlaceFolderWindows();
  m_bufferDirty = true;
}

// ---------------------------------------------------------------- mouse

void CNavBarCtrl::Hover(QPoint p) {
  const Hit h = HitTest(p);
  // The old hover is removed first, so that moving from an item to a folder button does not leave
  // both hot.
  if (h.kind != NBHT_FOLDER && m_model.HotFolder() >= 0) SetHotFolder(-1);
  if (h.kind != NBHT_ITEM && m_model.HotItem() >= 0) SetHotItem(-1, false);
  if (h.kind == NBHT_FOLDER) {
    SetHotFolder(h.index);
    // The timer notices the pointer leaving the bar, as OnTimer compares its position with the
    // bar's rectangle.
    m_timers.SetTimer(kHoverTimer, kHoverPeriod);
  } else if (h.kind == NBHT_ITEM) {
    SetHotItem(h.index, false);
    m_timers.SetTimer(kHoverTimer, kHoverPeriod);
  }
  setCursor(h.kind == NBHT_FOLDER ? m_hand : QCursor(Qt::ArrowCursor));
}

void CNavBarCtrl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  // The press machine sees the move first; hovering resumes only when it does not take the move.
  if (!m_press.Move(q, (e->buttons() & Qt::LeftButton) != 0)) Hover(q);
}

// The second press of a double click arrives as a press too; it is not a click of its own.
bool CNavBarCtrl::SecondPressOfDoubleClick(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const quint64 ts = e->timestamp();
  const QPoint d = p - m_lastPressAt;
  // The distance is the sum of both axes: with a drag distance of 10, an offset of (6, 4) still
  // pairs and (6, 5) does not.
  const bool second = m_lastPressTs != 0 && ts >= m_lastPressTs &&
                      ts - m_lastPressTs <= quint64(QApplication::doubleClickInterval()) &&
                      d.manhattanLength() <= QApplication::startDragDistance();
  // Zero means there is no press to pair with, so a stamp of 0 is stored as 1. After a pair the
  // count starts over: with a 400 ms interval, presses at 1000, 1200 and 1300 ms give a first, a
  // second and again a first.
  m_lastPressTs = second ? 0 : (ts ? ts : 1);
  m_lastPressAt = p;
  return second;
}

void CNavBarCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (m_press.Active() != navbar::PressTracker::Kind::None) {
    if (e->button() != Qt::LeftButton) return;  // one press at a time
    m_press.Cancel();
  }
  if (e->button() == Qt::RightButton) {
    ShowContextMenu(p);
    return;
  }
  // The button is tested first, so presses of other buttons leave the double-click record alone.
  if (e->button() != Qt::LeftButton || SecondPressOfDoubleClick(e)) return;
  // An open rename editor loses the focus here and finishes.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  // Taken after the focus change, because handlers it triggers may alter the labels and so the
  // layout.
  const Hit h = HitTest(p);
  SetDragMark(-1);
  if (h.kind != NBHT_ITEM && m_model.HotItem() >= 0) {
    // Works on the model directly, since SetHotItem does nothing while a child has the focus. The
    // pixels are computed before the index is forgotten.
    UpdateOverlay(HotItemPixels(m_model.HotItem()));
    m_model.ForgetHotItem();
  }
  StartPress(h);
}

void CNavBarCtrl::StartPress(const Hit& h) {
  switch (h.kind) {
    case NBHT_FOLDER: m_press.StartFolder(h.index); break;
    case NBHT_ITEM: m_press.StartItem(h.index); break;
    case NBHT_UPARROW: m_press.StartScroll(true, m_buttons.up); break;
    case NBHT_DOWNARROW: m_press.StartScroll(false, m_buttons.down); break;
    default: break;
  }
}

void CNavBarCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) m_press.Release(e->position().toPoint());
}

// The second press of a double click is not a press of its own.
void CNavBarCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

// ---------------------------------------------------------------- the press machine's effects

void CNavBarCtrl::ShowFolderPressed(int folder, bool pressed) {
  // A single index, so at most one button is drawn pressed. The button's rectangle is refreshed on
  // release as well, which brings back its look from the buffer.
  m_pressedFolder = pressed ? folder : -1;
  UpdateOverlay(QRegion(GetFolderRect(folder).q()));
}

void CNavBarCtrl::SetScrollPressed(bool up, bool pressed, bool repaint) {
  (up ? m_upPressed : m_downPressed) = pressed;
  // The arrows are part of the buffer, unlike a pressed folder button, so a new look needs a
  // rebuild. Without repaint it waits for the next one.
  if (repaint) Invalidate(up ? m_buttons.up : m_buttons.down);
}

void CNavBarCtrl::SetScrollShown(bool up, bool shown) {
  (up ? m_buttons.upShown : m_buttons.downShown) = shown;
}

void CNavBarCtrl::ResetScrollButtons() {
  m_upPressed = m_downPressed = false;
  m_buttons.upShown = m_buttons.downShown = false;
  Invalidate(GetContentRect());
}

void CNavBarCtrl::ShowPressCursor(navbar::PressCursor c) {
  setCursor(c == navbar::PressCursor::Drag ? m_drag : m_noDrop);
}

void CNavBarCtrl::RestoreCursor(QPoint q) {
  if (HitTest(q).kind == NBHT_FOLDER) setCursor(m_hand);
  else setCursor(Qt::ArrowCursor);
}

void CNavBarCtrl::ArrowCursor() { setCursor(Qt::ArrowCursor); }

void CNavBarCtrl::StartScrollTimer() { m_timers.SetTimer(kScrollTimer, kScrollPeriod); }
void CNavBarCtrl::StopScrollTimer() { m_timers.KillTimer(kScrollTimer); }

// Moves by one item and returns false at either end. Downwards the end is reached once the last
// item fits completely in the content.
bool CNavBarCtrl::ScrollStep(bool up) {
  const int first = m_model.FirstVisible();
  if (up) {
    if (first <= 0) return false;
    m_model.SetFirstVisible(first - 1);
  } else {
    const Measurer m(*this, m_model.Current());
    if (!Layout(m).CanScrollDown()) return false;
    m_model.SetFirstVisible(first + 1);
  }
  Invalidate(GetContentRect());
  return true;
}

void CNavBarCtrl::ItemClicked(int i) {
  const int selected = m_model.Selected();
  const bool wasSelected = m_model.ItemValid(selected);
  // The previous selection comes to rest and loses its frame.
  if (m_pulsePeriod > 0 && wasSelected && selected != i) DrawSelectedShifted(0, 0);
  if ((m_flags & NBS_MARKSELECTION) && wasSelected) Invalidate(GetIconRect(selected).inflated(1, 1));
  m_model.Select(i);
  // The inflation by one pixel takes in the frame around the icon.
  if (m_flags & NBS_MARKSELECTION) Invalidate(GetIconRect(i).inflated(1, 1));
  NavBarNotifyInfo info;
  info.index = i;
  Notify(NBN_ITEMCLICK, &info);
}

void CNavBarCtrl::ItemDropped(int item, int to) {
  NavBarNotifyInfo info;
  info.folder = m_model.Current();
  info.item = item;
  // The move needs a nonzero answer from the owner, so without an owner items stay where they are.
  if (Notify(NBN_ITEMMOVED, &info) != 0 && m_model.MoveItem(item, to)) InvalidateAll();
}

void CNavBarCtrl::SetDragMark(int m) {
  if (m == m_dragMark) return;
  if (m_dragMark >= 0) {
    const Rc band = DragMarkBand(m_dragMark);
    // repaint() paints at once, and PaintOverlays would draw the old mark again if the index were
    // still set.
    m_dragMark = -1;
    if (!band.empty()) repaint(band.q());
  }
  m_dragMark = m;
  if (m >= 0) UpdateOverlay(QRegion(DragMarkBand(m).q()));
}

void CNavBarCtrl::FilterKeys(bool on) {
  if (on == m_keyFilter) return;
  m_keyFilter = on;
  // Installed on the application, so it sees keys meant for other widgets too. The early return
  // above keeps installs and removals paired.
  if (on) qApp->installEventFilter(this);
  else if (qApp) qApp->removeEventFilter(this);
}

// During a folder or scroll press, key-downs other than Escape are dropped.
bool CNavBarCtrl::eventFilter(QObject* watched, QEvent* e) {
  if (m_keyFilter && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
    return true;
  return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------- timers

void CNavBarCtrl::OnTimer(int id) {
  // A held scroll button owns the ticks; the bar's other timers skip them.
  if (m_press.Tick(id == kScrollTimer, mapFromGlobal(QCursor::pos()))) return;
  if (id == kHoverTimer) {
    // Polls the real pointer position, since no move events arrive once it is outside. The timer
    // runs on until then, and Hover starts it again.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
      SetHotFolder(-1);
      SetHotItem(-1, false);
      m_timers.KillTimer(kHoverTimer);
    }
  } else if (id == kPulseTimer) {
    const navbar::PulseStep step = m_model.PulseTick();
    // Ticks for which the model reports no drawing leave the icon as it is.
    if (step.draw) DrawSelectedShifted(step.dx, step.dy);
  }
}
