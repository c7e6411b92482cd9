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
constexpr int kHoverPeriod = 100;
constexpr int kScrollPeriod = 300;

}  // namespace

CNavBarCtrl::CNavBarCtrl(QWidget* parent)
    : QWidget(parent),
      painter_(navbar::Palette::System(), navbar::DefaultGuiFont()),
      timers_(this, [this](int id) { OnTimer(id); }) {
  setFont(painter_.Font());
  hand_ = navbar::HandCursorShape();
  drag_ = navbar::DragCursorShape();
  noDrop_ = navbar::NoDropCursorShape();
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

CNavBarCtrl::~CNavBarCtrl() { FilterKeys(false); }

bool CNavBarCtrl::Create(const QRect& rect, QWidget* parent, int id, unsigned flags, bool visible) {
  flags_ = flags;
  id_ = id;
  if (parent && parent != parentWidget()) setParent(parent);
  setGeometry(rect);
  setVisible(visible);
  return true;
}

CImageList* CNavBarCtrl::SetImageList(CImageList* list, int kind) {
  CImageList* old = nullptr;
  if (kind == NBIL_SMALL) {
    old = smallList_;
    smallList_ = list;
  } else if (kind == NBIL_LARGE) {
    old = largeList_;
    largeList_ = list;
  } else {
    return nullptr;
  }
  bufferDirty_ = true;
  return old;
}

CImageList* CNavBarCtrl::GetImageList(int kind) const {
  return kind == NBIL_SMALL ? smallList_ : kind == NBIL_LARGE ? largeList_ : nullptr;
}

int CNavBarCtrl::AppendFolder(const QByteArray& name) { return AppendFolderWindow(name, nullptr); }

int CNavBarCtrl::AppendFolderWindow(const QByteArray& name, QWidget* window) {
  bufferDirty_ = true;
  return model_.AppendFolder(name, window);
}

int CNavBarCtrl::InsertItem(int folder, int index, const QByteArray& text, int image) {
  const int at = model_.InsertItem(folder, index, text, image);
  if (at >= 0) bufferDirty_ = true;
  return at;
}

void CNavBarCtrl::DeleteFolder(int folder) {
  if (!model_.FolderValid(folder)) return;
  // The window stays its owner's; it only stops covering the content.
  if (folder == model_.Current()) {
    if (QWidget* w = model_.Window(folder)) w->hide();
  }
  if (model_.DeleteFolder(folder)) ShowCurrentFolderAfresh();  // another folder's items are now on show
  PlaceFolderWindows();
  InvalidateAll();
}

void CNavBarCtrl::ShowCurrentFolderAfresh() {
  // The current folder from its top, nothing selected, hot or pulsing, and
  // its window (if it has one) on the content rectangle.
  model_.ShowAfresh();
  if (QWidget* w = GetFolderWindow(-1)) {
    w->setGeometry(GetContentRect().q());
    w->show();
  }
}

void CNavBarCtrl::DeleteItem(int item) {
  if (model_.DeleteItem(item)) Invalidate(GetContentRect());
}

void CNavBarCtrl::SelectFolder(int folder) {
  if (QWidget* w = GetFolderWindow(-1)) w->hide();
  lastSlideSteps_ = 0;
  const int current = model_.Current();
  if (folder != current && (flags_ & NBS_ANIMATE) && slideDelay >= 0 && model_.CurrentValid() &&
      model_.FolderValid(folder)) {
    RunSlide(current, folder);
  }
  model_.SetCurrent(folder);
  ShowCurrentFolderAfresh();
  NavBarNotifyInfo info;
  info.index = folder;
  Notify(NBN_FOLDERCHANGED, &info);
  InvalidateAll();
}

int CNavBarCtrl::GetItemCount() const { return model_.ItemCount(); }
QByteArray CNavBarCtrl::GetItemText(int item) const { return model_.ItemText(item); }
int CNavBarCtrl::GetItemImage(int item) const { return model_.ItemImage(item); }
QByteArray CNavBarCtrl::GetFolderName(int folder) const { return model_.FolderName(folder); }

void CNavBarCtrl::SetFolderName(int folder, const QByteArray& text) {
  model_.SetFolderName(folder, text);
  bufferDirty_ = true;
}

void CNavBarCtrl::SetItemText(int item, const QByteArray& text) {
  if (model_.SetItemText(item, text)) bufferDirty_ = true;
}

void CNavBarCtrl::SetSmallIcons(bool on) {
  model_.SetFirstVisible(0);
  if (on == HasSmallIcons()) return;
  if (on) flags_ |= NBS_SMALLICONS;
  else flags_ &= ~unsigned(NBS_SMALLICONS);
  Invalidate(GetContentRect());
}

QWidget* CNavBarCtrl::GetFolderWindow(int folder) const { return model_.Window(folder); }

void CNavBarCtrl::SetSelectionPulse(int ms) {
  pulsePeriod_ = ms;
  if (ms <= 0) timers_.KillTimer(kPulseTimer);
  else timers_.SetTimer(kPulseTimer, ms);
}

// ---------------------------------------------------------------- geometry

ItemLayout CNavBarCtrl::Layout(const Measurer& m) const {
  return ItemLayout(GetContentRect(), HasSmallIcons(), model_.FirstVisible(), m);
}

Rc CNavBarCtrl::GetFolderRect(int folder) const {
  return navbar::FolderButtonRect(Client(), model_.FolderCount(), model_.Current(), folder);
}

Rc CNavBarCtrl::GetContentRect() const { return navbar::ContentRect(Client(), model_.FolderCount(), model_.Current()); }

Rc CNavBarCtrl::GetItemRect(int item) const {
  const Measurer m(*this, model_.Current());
  return Layout(m).ItemRect(item);
}

Rc CNavBarCtrl::GetIconRect(int item) const {
  const Measurer m(*this, model_.Current());
  return Layout(m).IconRect(item);
}

Rc CNavBarCtrl::GetLabelRect(int item) const {
  const Measurer m(*this, model_.Current());
  return Layout(m).LabelRect(item);
}

int CNavBarCtrl::GetLastVisibleItem() const {
  const Measurer m(*this, model_.Current());
  return Layout(m).LastVisible();
}

bool CNavBarCtrl::BelowLastItem(int y) const {
  const Measurer m(*this, model_.Current());
  return Layout(m).BelowLastItem(y);
}

Hit CNavBarCtrl::HitTest(QPoint p) const {
  const Measurer m(*this, model_.Current());
  return navbar::HitTest(p.x(), p.y(), Client(), model_.FolderCount(), model_.Current(), Layout(m), buttons_);
}

CImageList* CNavBarCtrl::ViewList() const { return HasSmallIcons() ? smallList_ : largeList_; }

bool CNavBarCtrl::FocusInChild() const {
  QWidget* f = QApplication::focusWidget();
  return f && f != this && isAncestorOf(f);
}

long CNavBarCtrl::Notify(int code, NavBarNotifyInfo* info) {
  INavBarOwner* owner = owner_ ? owner_ : dynamic_cast<INavBarOwner*>(parentWidget());
  return owner ? owner->OnNavBarNotify(code, info) : 0;
}

// ---------------------------------------------------------------- invalidation

void CNavBarCtrl::Invalidate(const Rc& r) {
  bufferDirty_ = true;
  update(r.q());
}

void CNavBarCtrl::InvalidateAll() {
  bufferDirty_ = true;
  update();
}

void CNavBarCtrl::UpdateOverlay(const QRegion& r) {
  if (!r.isEmpty()) update(r);
}

QRegion CNavBarCtrl::HotFolderPixels(int folder) const {
  return model_.FolderValid(folder) ? navbar::HotFolderRegion(GetFolderRect(folder)) : QRegion();
}

QRegion CNavBarCtrl::HotItemPixels(int item) const {
  return model_.ItemValid(item) ? navbar::HotItemRegion(GetIconRect(item), GetContentRect()) : QRegion();
}

bool CNavBarCtrl::PulseArea(navbar::PulseArea* area) const {
  if (!ViewList()) return false;
  const Measurer m(*this, model_.Current());
  return navbar::NavBarPainter::PulseAreaOf(Layout(m), model_.Selected(), area);
}

Rc CNavBarCtrl::DragMarkBand(int m) const {
  const Measurer ms(*this, model_.Current());
  return navbar::NavBarPainter::DragMarkBand(Layout(ms), m);
}

// ---------------------------------------------------------------- hover, press frames

void CNavBarCtrl::SetHotFolder(int folder) {
  if (FocusInChild()) return;
  const int previous = model_.SetHotFolder(folder);
  if (previous == -2) return;
  UpdateOverlay(HotFolderPixels(previous));
  UpdateOverlay(HotFolderPixels(model_.HotFolder()));
}

void CNavBarCtrl::SetHotItem(int item, bool pressed) {
  if (FocusInChild()) return;
  const bool selectionKept = pulsePeriod_ > 0 || (flags_ & NBS_MARKSELECTION);
  int previous = -1;
  if (!model_.SetHotItem(item, pressed, selectionKept, &previous)) return;
  UpdateOverlay(HotItemPixels(previous));
  UpdateOverlay(HotItemPixels(model_.HotItem()));
}

void CNavBarCtrl::DrawSelectedShifted(int dx, int dy) {
  navbar::PulseArea a;
  if (!PulseArea(&a)) return;
  model_.SetPulseShift(dx, dy);
  UpdateOverlay(QRegion(a.area.q()));
}

// ---------------------------------------------------------------- painting

void CNavBarCtrl::RenderFull(QImage& img) {
  QPainter p(&img);
  p.setFont(painter_.Font());
  const int n = model_.FolderCount();
  const Rc r = GetContentRect();
  const bool hasWindow = GetFolderWindow(-1) != nullptr;
  if (n == 0 || !hasWindow) navbar::FillSolidRect(p, r, painter_.Colours().background);
  for (int i = 0; i < n; ++i) painter_.FolderButton(p, GetFolderRect(i), model_.FolderAt(i).shown);
  if (n == 0 || hasWindow || !model_.CurrentValid()) {
    buttons_ = {};
    return;
  }
  const Measurer m(*this, model_.Current());
  const ItemLayout layout = Layout(m);
  buttons_ = layout.Buttons(GetSystemMetrics(SM_CXVSCROLL));
  if (buttons_.upShown) navbar::DrawScrollArrow(p, buttons_.up, true, upPressed_);
  if (buttons_.downShown) navbar::DrawScrollArrow(p, buttons_.down, false, downPressed_);
  QRegion shownButtons;
  if (buttons_.upShown) shownButtons += buttons_.up.q();
  if (buttons_.downShown) shownButtons += buttons_.down.q();
  const int marked = (flags_ & NBS_MARKSELECTION) ? model_.Selected() : -1;
  painter_.Items(p, layout, model_.CurrentFolder()->items, ViewList(), r, shownButtons, marked);
}

void CNavBarCtrl::PaintOverlays(QPainter& p) {
  if (model_.FolderValid(pressedFolder_)) {
    painter_.FolderPressed(p, GetFolderRect(pressedFolder_), model_.FolderAt(pressedFolder_).shown);
  }
  if (model_.FolderValid(model_.HotFolder())) painter_.HotFolderLines(p, GetFolderRect(model_.HotFolder()));
  const bool items = !GetFolderWindow(-1);
  if (items && model_.ItemValid(model_.HotItem())) {
    p.save();
    p.setClipRect(GetContentRect().q(), Qt::IntersectClip);
    painter_.HotItemFrame(p, GetIconRect(model_.HotItem()).inflated(1, 1), model_.HotPressed());
    p.restore();
  }
  if (items && (model_.PulseDx() || model_.PulseDy())) {
    navbar::PulseArea a;
    if (PulseArea(&a)) {
      painter_.PulseIcon(p, a, *ViewList(), model_.ItemAt(model_.Selected()).image, model_.PulseDx(),
                         model_.PulseDy());
    }
  }
  if (dragMark_ >= 0) {
    const Measurer m(*this, model_.Current());
    painter_.DragMark(p, Layout(m), dragMark_);
  }
}

void CNavBarCtrl::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (slide_) {
    for (const QRect& r : e->region()) p.drawImage(r, slide_->Screen(), r);
    return;
  }
  const qreal dpr = devicePixelRatioF();
  const QSize want = size() * dpr;
  if (bufferDirty_ || buffer_.size() != want) {
    if (buffer_.size() != want) {
      buffer_ = QImage(want, QImage::Format_ARGB32_Premultiplied);
      buffer_.setDevicePixelRatio(dpr);
    }
    buffer_.fill(painter_.Colours().background);
    RenderFull(buffer_);
    bufferDirty_ = false;
    // A hover that cannot be set again now (the focus is in a child window) is forgotten.
    if (FocusInChild()) {
      model_.ForgetHotFolder();
      model_.ForgetHotItem();
    }
  }
  for (const QRect& r : e->region()) {
    p.drawImage(QRectF(r), buffer_, QRectF(QRectF(r).topLeft() * dpr, QRectF(r).size() * dpr));
  }
  PaintOverlays(p);
}

void CNavBarCtrl::PlaceFolderWindows() {
  const QRect r = GetContentRect().q();
  for (const navbar::Folder& f : model_.Folders()) {
    if (f.window) f.window->setGeometry(r);
  }
}

void CNavBarCtrl::resizeEvent(QResizeEvent*) {
  buttons_.upShown = buttons_.downShown = false;
  PlaceFolderWindows();
  bufferDirty_ = true;
}

// ---------------------------------------------------------------- mouse

void CNavBarCtrl::Hover(QPoint p) {
  const Hit h = HitTest(p);
  if (h.kind != NBHT_FOLDER && model_.HotFolder() >= 0) SetHotFolder(-1);
  if (h.kind != NBHT_ITEM && model_.HotItem() >= 0) SetHotItem(-1, false);
  if (h.kind == NBHT_FOLDER) {
    SetHotFolder(h.index);
    timers_.SetTimer(kHoverTimer, kHoverPeriod);
  } else if (h.kind == NBHT_ITEM) {
    SetHotItem(h.index, false);
    timers_.SetTimer(kHoverTimer, kHoverPeriod);
  }
  setCursor(h.kind == NBHT_FOLDER ? hand_ : QCursor(Qt::ArrowCursor));
}

void CNavBarCtrl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  if (!press_.Move(q, (e->buttons() & Qt::LeftButton) != 0)) Hover(q);
}

// The second press of a double click arrives as a press too; it is not a click of its own.
bool CNavBarCtrl::SecondPressOfDoubleClick(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const quint64 ts = e->timestamp();
  const QPoint d = p - lastPressAt_;
  const bool second = lastPressTs_ != 0 && ts >= lastPressTs_ &&
                      ts - lastPressTs_ <= quint64(QApplication::doubleClickInterval()) &&
                      d.manhattanLength() <= QApplication::startDragDistance();
  lastPressTs_ = second ? 0 : (ts ? ts : 1);
  lastPressAt_ = p;
  return second;
}

void CNavBarCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (press_.Active() != navbar::PressTracker::Kind::None) {
    if (e->button() != Qt::LeftButton) return;  // one press at a time
    press_.Cancel();
  }
  if (e->button() == Qt::RightButton) {
    ShowContextMenu(p);
    return;
  }
  if (e->button() != Qt::LeftButton || SecondPressOfDoubleClick(e)) return;
  // An open rename editor loses the focus here and finishes.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const Hit h = HitTest(p);
  SetDragMark(-1);
  if (h.kind != NBHT_ITEM && model_.HotItem() >= 0) {
    UpdateOverlay(HotItemPixels(model_.HotItem()));
    model_.ForgetHotItem();
  }
  StartPress(h);
}

void CNavBarCtrl::StartPress(const Hit& h) {
  switch (h.kind) {
    case NBHT_FOLDER: press_.StartFolder(h.index); break;
    case NBHT_ITEM: press_.StartItem(h.index); break;
    case NBHT_UPARROW: press_.StartScroll(true, buttons_.up); break;
    case NBHT_DOWNARROW: press_.StartScroll(false, buttons_.down); break;
    default: break;
  }
}

void CNavBarCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) press_.Release(e->position().toPoint());
}

// The second press of a double click is not a press of its own.
void CNavBarCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

// ---------------------------------------------------------------- the press machine's effects

void CNavBarCtrl::ShowFolderPressed(int folder, bool pressed) {
  pressedFolder_ = pressed ? folder : -1;
  UpdateOverlay(QRegion(GetFolderRect(folder).q()));
}

void CNavBarCtrl::SetScrollPressed(bool up, bool pressed, bool repaint) {
  (up ? upPressed_ : downPressed_) = pressed;
  if (repaint) Invalidate(up ? buttons_.up : buttons_.down);
}

void CNavBarCtrl::SetScrollShown(bool up, bool shown) { (up ? buttons_.upShown : buttons_.downShown) = shown; }

void CNavBarCtrl::ResetScrollButtons() {
  upPressed_ = downPressed_ = false;
  buttons_.upShown = buttons_.downShown = false;
  Invalidate(GetContentRect());
}

void CNavBarCtrl::ShowPressCursor(navbar::PressCursor c) { setCursor(c == navbar::PressCursor::Drag ? drag_ : noDrop_); }

void CNavBarCtrl::RestoreCursor(QPoint q) {
  if (HitTest(q).kind == NBHT_FOLDER) setCursor(hand_);
  else setCursor(Qt::ArrowCursor);
}

void CNavBarCtrl::ArrowCursor() { setCursor(Qt::ArrowCursor); }

void CNavBarCtrl::StartScrollTimer() { timers_.SetTimer(kScrollTimer, kScrollPeriod); }
void CNavBarCtrl::StopScrollTimer() { timers_.KillTimer(kScrollTimer); }

bool CNavBarCtrl::ScrollStep(bool up) {
  const int first = model_.FirstVisible();
  if (up) {
    if (first <= 0) return false;
    model_.SetFirstVisible(first - 1);
  } else {
    const Measurer m(*this, model_.Current());
    if (!Layout(m).CanScrollDown()) return false;
    model_.SetFirstVisible(first + 1);
  }
  Invalidate(GetContentRect());
  return true;
}

void CNavBarCtrl::ItemClicked(int i) {
  const int selected = model_.Selected();
  const bool wasSelected = model_.ItemValid(selected);
  // The previous selection comes to rest and loses its frame.
  if (pulsePeriod_ > 0 && wasSelected && selected != i) DrawSelectedShifted(0, 0);
  if ((flags_ & NBS_MARKSELECTION) && wasSelected) Invalidate(GetIconRect(selected).inflated(1, 1));
  model_.Select(i);
  if (flags_ & NBS_MARKSELECTION) Invalidate(GetIconRect(i).inflated(1, 1));
  NavBarNotifyInfo info;
  info.index = i;
  Notify(NBN_ITEMCLICK, &info);
}

void CNavBarCtrl::ItemDropped(int item, int to) {
  NavBarNotifyInfo info;
  info.folder = model_.Current();
  info.item = item;
  if (Notify(NBN_ITEMMOVED, &info) != 0 && model_.MoveItem(item, to)) InvalidateAll();
}

void CNavBarCtrl::SetDragMark(int m) {
  if (m == dragMark_) return;
  if (dragMark_ >= 0) {
    const Rc band = DragMarkBand(dragMark_);
    dragMark_ = -1;
    if (!band.empty()) repaint(band.q());
  }
  dragMark_ = m;
  if (m >= 0) UpdateOverlay(QRegion(DragMarkBand(m).q()));
}

void CNavBarCtrl::FilterKeys(bool on) {
  if (on == keyFilter_) return;
  keyFilter_ = on;
  if (on) qApp->installEventFilter(this);
  else if (qApp) qApp->removeEventFilter(this);
}

// During a folder or scroll press, key-downs other than Escape are dropped.
bool CNavBarCtrl::eventFilter(QObject* watched, QEvent* e) {
  if (keyFilter_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return true;
  return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------- timers

void CNavBarCtrl::OnTimer(int id) {
  // A held scroll button owns the ticks; the bar's other timers skip them.
  if (press_.Tick(id == kScrollTimer, mapFromGlobal(QCursor::pos()))) return;
  if (id == kHoverTimer) {
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
      SetHotFolder(-1);
      SetHotItem(-1, false);
      timers_.KillTimer(kHoverTimer);
    }
  } else if (id == kPulseTimer) {
    const navbar::PulseStep step = model_.PulseTick();
    if (step.draw) DrawSelectedShifted(step.dx, step.dy);
  }
}
