#include "navbar/NavBarCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QThread>
#include <algorithm>

#include "navbar/DrawHelpers.h"
#include "navbar/ImageList.h"
#include "navbar/LabelEdit.h"
#include "navbar/OwnerDrawMenu.h"
#include "platform/codepage.h"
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

// The slide's pause per step; DRAVIK_SLIDE_DELAY_MS overrides it for tests.
int EffectiveSlideDelay(int programValue) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue("DRAVIK_SLIDE_DELAY_MS", &ok);
  return ok && v >= 0 ? v : programValue;
}

QCursor MakeCursor(const QImage& img, int hx, int hy) { return QCursor(QPixmap::fromImage(img), hx, hy); }

QImage CursorCanvas() {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A pointing hand, the fingertip at the hot spot (6, 0).
QCursor HandCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath path;
  path.moveTo(5, 1);
  path.lineTo(5, 0);
  path.lineTo(7, 0);
  path.lineTo(8, 1);
  path.lineTo(8, 7);
  path.lineTo(10, 6);
  path.lineTo(11, 7);
  path.lineTo(11, 8);
  path.lineTo(13, 7);
  path.lineTo(14, 8);
  path.lineTo(14, 9);
  path.lineTo(16, 8);
  path.lineTo(17, 9);
  path.lineTo(17, 16);
  path.lineTo(15, 20);
  path.lineTo(15, 22);
  path.lineTo(6, 22);
  path.lineTo(6, 20);
  path.lineTo(1, 14);
  path.lineTo(1, 12);
  path.lineTo(2, 11);
  path.lineTo(4, 12);
  path.lineTo(4, 1);
  path.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.end();
  return MakeCursor(img, 6, 0);
}

QPainterPath ArrowPath(int x, int y) {
  QPainterPath a;
  a.moveTo(x, y);
  a.lineTo(x, y + 16);
  a.lineTo(x + 4, y + 12);
  a.lineTo(x + 7, y + 18);
  a.lineTo(x + 9, y + 17);
  a.lineTo(x + 6, y + 11);
  a.lineTo(x + 11, y + 11);
  a.closeSubpath();
  return a;
}

// An arrow with a plus sign and a small dotted rectangle; hot spot (11, 8).
QCursor DragCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(ArrowPath(11, 8));
  QPen dots(Qt::black, 1, Qt::DotLine);
  p.setPen(dots);
  p.setBrush(Qt::NoBrush);
  p.drawRect(18, 20, 9, 7);
  p.setPen(QPen(Qt::black, 1));
  p.fillRect(QRect(21, 12, 7, 7), Qt::white);
  p.drawRect(21, 12, 7, 7);
  p.drawLine(22, 15, 27, 15);
  p.drawLine(24, 13, 24, 17);
  p.end();
  return MakeCursor(img, 11, 8);
}

// A circle with a bar across it; hot spot (17, 15).
QCursor NoDropCursorShape() {
  QImage img = CursorCanvas();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(17, 15), 9, 9);
  p.drawLine(QPointF(11, 9), QPointF(23, 21));
  p.setPen(QPen(Qt::white, 1.5));
  p.drawEllipse(QPointF(17, 15), 9, 9);
  p.drawLine(QPointF(11, 9), QPointF(23, 21));
  p.end();
  return MakeCursor(img, 17, 15);
}

}  // namespace

// Measures the items of one folder for the item layout.
class CNavBarCtrl::Measurer : public navbar::ItemMeasure {
 public:
  Measurer(const CNavBarCtrl& bar, int folder) : bar_(bar), folder_(folder) {}
  int Count() const override {
    if (folder_ < 0 || folder_ >= int(bar_.folders_.size())) return 0;
    return int(bar_.folders_[folder_].items.size());
  }
  navbar::ItemSize Measure(int j, bool small, int wrapWidth) const override {
    const Item& it = bar_.folders_[folder_].items[j];
    navbar::ItemSize s;
    const CImageList* list = small ? bar_.smallList_ : bar_.largeList_;
    if (list && it.image >= 0) {
      const QSize is = list->ImageSize(it.image);
      s.iw = is.width();
      s.ih = is.height();
    }
    if (!it.shown.isEmpty()) {
      const Rc r = small ? navbar::CalcTextRect(bar_.font_, {0, 0, wrapWidth, 0}, it.shown, navbar::DT_SINGLELINE)
                         : navbar::CalcTextRect(bar_.font_, {0, 0, wrapWidth, 0}, it.shown,
                                                navbar::DT_WORDBREAK | navbar::DT_CENTER);
      s.tw = r.width();
      s.th = r.height();
    }
    return s;
  }

 private:
  const CNavBarCtrl& bar_;
  int folder_;
};

CNavBarCtrl::CNavBarCtrl(QWidget* parent)
    : QWidget(parent), timers_(this, [this](int id) { OnTimer(id); }) {
  background_ = QColor(255, 255, 255);
  border_ = GetSysColor(COLOR_BACKGROUND);
  itemText_ = QColor(0, 0, 0);
  face_ = GetSysColor(COLOR_BTNFACE);
  highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
  darkShadow_ = GetSysColor(COLOR_3DDKSHADOW);
  font_ = navbar::DefaultGuiFont();
  setFont(font_);
  hand_ = HandCursorShape();
  drag_ = DragCursorShape();
  noDrop_ = NoDropCursorShape();
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

CNavBarCtrl::~CNavBarCtrl() { SetPressKeyFilter(false); }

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
  Folder f;
  f.name = name;
  f.shown = name.isNull() ? QString() : cp936::toText(name);
  f.window = window;
  folders_.push_back(std::move(f));
  bufferDirty_ = true;
  return int(folders_.size()) - 1;
}

int CNavBarCtrl::InsertItem(int folder, int index, const QByteArray& text, int image) {
  if (folder < 0 || folder >= int(folders_.size())) return -1;
  auto& items = folders_[folder].items;
  Item it;
  it.text = text;
  it.shown = text.isNull() ? QString() : cp936::toText(text);
  it.image = image;
  if (index < 0 || index > int(items.size())) index = int(items.size());
  items.insert(items.begin() + index, std::move(it));
  if (folder == current_) {
    // Keep the selection and the hover on the items they named.
    if (selected_ >= index) ++selected_;
    if (hotItem_ >= index) ++hotItem_;
  }
  bufferDirty_ = true;
  return index;
}

void CNavBarCtrl::DeleteFolder(int folder) {
  if (folder < 0 || folder >= int(folders_.size())) return;
  const bool wasCurrent = folder == current_;
  // The window stays its owner's; it only stops covering the content.
  if (wasCurrent && folders_[folder].window) folders_[folder].window->hide();
  folders_.erase(folders_.begin() + folder);
  if (wasCurrent) {
    current_ = folder - 1;
    if (current_ < 0 && !folders_.empty()) current_ = 0;
  } else if (current_ > folder) {
    --current_;  // the same folder stays current under its new index
  }
  hotFolder_ = -1;
  if (wasCurrent) ShowCurrentFolderAfresh();  // another folder's items are now on show
  PlaceFolderWindows();
  InvalidateAll();
}

void CNavBarCtrl::ShowCurrentFolderAfresh() {
  // The current folder from its top, nothing selected, hot or pulsing, and
  // its window (if it has one) on the content rectangle.
  firstVisible_ = 0;
  selected_ = -1;
  hotItem_ = -1;
  hotPressed_ = false;
  pulseDx_ = pulseDy_ = 0;
  if (QWidget* w = GetFolderWindow(-1)) {
    w->setGeometry(GetContentRect().q());
    w->show();
  }
}

void CNavBarCtrl::DeleteItem(int item) {
  if (!ItemValid(item)) return;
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
  Invalidate(GetContentRect());
}

void CNavBarCtrl::SelectFolder(int folder) {
  if (QWidget* w = GetFolderWindow(-1)) w->hide();
  lastSlideSteps_ = 0;
  if (folder != current_ && (flags_ & NBS_ANIMATE) && slideDelay >= 0 && CurrentValid() && folder >= 0 &&
      folder < int(folders_.size())) {
    RunSlide(current_, folder);
  }
  current_ = folder;
  ShowCurrentFolderAfresh();
  NavBarNotifyInfo info;
  info.index = folder;
  Notify(NBN_FOLDERCHANGED, &info);
  InvalidateAll();
}

int CNavBarCtrl::GetItemCount() const {
  const Folder* f = CurrentFolder();
  return f ? int(f->items.size()) : 0;
}

bool CNavBarCtrl::ItemValid(int i) const { return i >= 0 && i < GetItemCount(); }

QByteArray CNavBarCtrl::GetItemText(int item) const {
  if (!ItemValid(item)) return QByteArray("");
  const QByteArray& t = folders_[current_].items[item].text;
  return t.isNull() ? QByteArray("") : t;
}

int CNavBarCtrl::GetItemImage(int item) const { return ItemValid(item) ? folders_[current_].items[item].image : -1; }

QByteArray CNavBarCtrl::GetFolderName(int folder) const {
  if (folder < 0 || folder >= int(folders_.size())) return QByteArray("");
  const QByteArray& n = folders_[folder].name;
  return n.isNull() ? QByteArray("") : n;
}

void CNavBarCtrl::SetFolderName(int folder, const QByteArray& text) {
  if (folder < 0 || folder >= int(folders_.size())) return;
  folders_[folder].name = text;
  folders_[folder].shown = text.isNull() ? QString() : cp936::toText(text);
  bufferDirty_ = true;
}

void CNavBarCtrl::SetItemText(int item, const QByteArray& text) {
  if (!ItemValid(item)) return;
  Item& it = folders_[current_].items[item];
  it.text = text;
  it.shown = text.isNull() ? QString() : cp936::toText(text);
  bufferDirty_ = true;
}

void CNavBarCtrl::SetSmallIcons(bool on) {
  firstVisible_ = 0;
  if (on == HasSmallIcons()) return;
  if (on) flags_ |= NBS_SMALLICONS;
  else flags_ &= ~unsigned(NBS_SMALLICONS);
  Invalidate(GetContentRect());
}

QWidget* CNavBarCtrl::GetFolderWindow(int folder) const {
  if (folders_.empty()) return nullptr;
  if (folder < 0) folder = current_;
  if (folder < 0 || folder >= int(folders_.size())) return nullptr;
  return folders_[folder].window;
}

void CNavBarCtrl::SetSelectionPulse(int ms) {
  pulsePeriod_ = ms;
  if (ms <= 0) timers_.KillTimer(kPulseTimer);
  else timers_.SetTimer(kPulseTimer, ms);
}

// ---------------------------------------------------------------- geometry

Rc CNavBarCtrl::GetFolderRect(int folder) const {
  return navbar::FolderButtonRect(Client(), int(folders_.size()), current_, folder);
}

Rc CNavBarCtrl::GetContentRect() const { return navbar::ContentRect(Client(), int(folders_.size()), current_); }

Rc CNavBarCtrl::GetItemRect(int item) const {
  Measurer m(*this, current_);
  return ItemLayout(GetContentRect(), HasSmallIcons(), firstVisible_, m).ItemRect(item);
}

Rc CNavBarCtrl::GetIconRect(int item) const {
  Measurer m(*this, current_);
  return ItemLayout(GetContentRect(), HasSmallIcons(), firstVisible_, m).IconRect(item);
}

Rc CNavBarCtrl::GetLabelRect(int item) const {
  Measurer m(*this, current_);
  return ItemLayout(GetContentRect(), HasSmallIcons(), firstVisible_, m).LabelRect(item);
}

int CNavBarCtrl::GetLastVisibleItem() const {
  Measurer m(*this, current_);
  return ItemLayout(GetContentRect(), HasSmallIcons(), firstVisible_, m).LastVisible();
}

Hit CNavBarCtrl::HitTest(QPoint p) const {
  Measurer m(*this, current_);
  const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, m);
  return navbar::HitTest(p.x(), p.y(), Client(), int(folders_.size()), current_, layout, buttons_);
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

QRegion CNavBarCtrl::HotFolderRegion(int folder) const {
  if (folder < 0 || folder >= int(folders_.size())) return {};
  const Rc b = GetFolderRect(folder);
  QRegion r(QRect(b.left, b.bottom - 2, b.width(), 2));
  r += QRect(b.right - 2, b.top, 2, b.height());
  return r;
}

QRegion CNavBarCtrl::HotItemRegion(int item) const {
  if (!ItemValid(item)) return {};
  const Rc f = GetIconRect(item).inflated(1, 1);
  QRegion r(QRect(f.left, f.top, f.width(), 1));
  r += QRect(f.left, f.bottom - 1, f.width(), 1);
  r += QRect(f.left, f.top, 1, f.height());
  r += QRect(f.right - 1, f.top, 1, f.height());
  return r & GetContentRect().q();
}

// The area the pulse erases and the icon's place at rest; false when the
// selected item is not wholly inside the content.
bool CNavBarCtrl::PulseArea(Rc* area, int* x, int* y) const {
  if (!ItemValid(selected_) || selected_ < firstVisible_) return false;
  CImageList* list = ViewList();
  if (!list) return false;
  Measurer m(*this, current_);
  const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, m);
  const Rc r = layout.Content();
  const Rc t = layout.ItemRect(selected_);
  if (!(r.top < t.top && t.bottom < r.bottom)) return false;
  const navbar::ItemSize& s = layout.Size(selected_);
  if (layout.Small()) {
    *x = t.left + 2;
    *y = t.top + (t.height() - s.ih) / 2;
    *area = {t.left + 1, *y - 1, t.left + 4 + s.iw, *y + s.ih + 2};
  } else {
    *x = t.left + (t.width() - s.iw) / 2;
    *y = t.top;
    *area = {*x - 1, t.top - 1, *x + s.iw + 2, t.top + s.ih + 2};
  }
  return true;
}

// ---------------------------------------------------------------- hover, press frames

void CNavBarCtrl::SetHotFolder(int folder) {
  if (FocusInChild() || folder == hotFolder_) return;
  UpdateOverlay(HotFolderRegion(hotFolder_));
  hotFolder_ = (folder >= 0 && folder < int(folders_.size())) ? folder : -1;
  UpdateOverlay(HotFolderRegion(hotFolder_));
}

void CNavBarCtrl::SetHotItem(int item, bool pressed) {
  if (FocusInChild()) return;
  if (item == hotItem_ && pressed == lastHotPressedFlag_) return;
  lastHotPressedFlag_ = pressed;
  UpdateOverlay(HotItemRegion(hotItem_));
  if (item == selected_ && (pulsePeriod_ > 0 || (flags_ & NBS_MARKSELECTION))) {
    hotItem_ = -1;
    hotPressed_ = false;
    return;
  }
  hotItem_ = ItemValid(item) ? item : -1;
  hotPressed_ = pressed;
  UpdateOverlay(HotItemRegion(hotItem_));
}

void CNavBarCtrl::DrawSelectedShifted(int dx, int dy) {
  Rc area;
  int x, y;
  if (!PulseArea(&area, &x, &y)) return;
  pulseDx_ = dx;
  pulseDy_ = dy;
  UpdateOverlay(QRegion(area.q()));
}

// ---------------------------------------------------------------- painting

void CNavBarCtrl::PaintFolderButton(QPainter& p, const Rc& b, const QString& name) const {
  navbar::Line(p, b.left, b.top, b.right, b.top, border_);
  const Rc frame{b.left, b.top + 1, b.right, b.bottom};
  navbar::Draw3dRect(p, frame, highlight_, border_);
  navbar::FillSolidRect(p, frame.inflated(-1, -1), face_);
  p.setPen(QColor(0, 0, 0));
  navbar::DrawText(p, b, name, navbar::DT_CENTER | navbar::DT_VCENTER | navbar::DT_SINGLELINE);
}

void CNavBarCtrl::PaintFolderPressed(QPainter& p, const Rc& b, const QString& name) const {
  navbar::Line(p, b.left + 1, b.top, b.right, b.top, border_);
  const Rc outer{b.left, b.top + 1, b.right, b.bottom};
  navbar::Draw3dRect(p, outer, darkShadow_, highlight_);
  const Rc inner = outer.inflated(-1, -1);
  navbar::Draw3dRect(p, inner, border_, face_);
  navbar::FillSolidRect(p, inner.inflated(-1, -1), face_);
  p.setPen(QColor(0, 0, 0));
  navbar::DrawText(p, b, name, navbar::DT_CENTER | navbar::DT_VCENTER | navbar::DT_SINGLELINE);
}

void CNavBarCtrl::PaintItem(QPainter& p, const ItemLayout& layout, int j, const Rc& t, const Folder& f) const {
  CImageList* list = layout.Small() ? smallList_ : largeList_;
  if (!list) return;
  const Item& it = f.items[j];
  const navbar::ItemSize& s = layout.Size(j);
  p.setPen(itemText_);
  if (layout.Small()) {
    list->Draw(p, it.image, t.left + 2, t.top + (t.height() - s.ih) / 2);
    if (!it.shown.isEmpty()) {
      navbar::DrawText(p, {t.left + 4 + s.iw, t.top, t.left + 4 + s.iw + s.tw, t.top + s.th}, it.shown,
                       navbar::DT_SINGLELINE);
    }
  } else {
    list->Draw(p, it.image, t.left + (t.width() - s.iw) / 2, t.top);
    navbar::DrawText(p, {t.left, t.top + s.ih + 3, t.right, t.bottom}, it.shown,
                     navbar::DT_CENTER | navbar::DT_WORDBREAK);
  }
  if ((flags_ & NBS_MARKSELECTION) && j == selected_ && int(&f - folders_.data()) == current_) {
    const Rc fr = layout.IconRectAt(j, t.top).inflated(1, 1);
    navbar::Draw3dRect(p, fr, darkShadow_, face_);
  }
}

void CNavBarCtrl::PaintItems(QPainter& p, int folder, const ItemLayout& layout, const Rc& clip) const {
  const Folder& f = folders_[folder];
  const Rc& r = layout.Content();
  p.save();
  p.setClipRegion(QRegion(clip.q()) - [&] {
    QRegion b;
    if (buttons_.upShown) b += buttons_.up.q();
    if (buttons_.downShown) b += buttons_.down.q();
    return folder == current_ ? b : QRegion();
  }());
  int top = r.top + navbar::kMargin;
  for (int j = std::max(layout.First(), 0); j < layout.Count(); ++j) {
    if (top > r.bottom) break;
    const Rc t = layout.ItemRectAt(j, top);
    PaintItem(p, layout, j, t, f);
    top = t.bottom + layout.Spacing();
  }
  p.restore();
}

void CNavBarCtrl::RenderFull(QImage& img) {
  QPainter p(&img);
  p.setFont(font_);
  const int n = int(folders_.size());
  const Rc c = Client();
  const Rc r = GetContentRect();
  const bool hasWindow = GetFolderWindow(-1) != nullptr;
  if (n == 0 || !hasWindow) navbar::FillSolidRect(p, r, background_);
  for (int i = 0; i < n; ++i) PaintFolderButton(p, GetFolderRect(i), folders_[i].shown);
  if (n == 0 || hasWindow || !CurrentValid()) {
    buttons_ = {};
    return;
  }
  Measurer m(*this, current_);
  const ItemLayout layout(r, HasSmallIcons(), firstVisible_, m);
  buttons_ = layout.Buttons(GetSystemMetrics(SM_CXVSCROLL));
  if (buttons_.upShown) navbar::DrawScrollArrow(p, buttons_.up, true, upPressed_);
  if (buttons_.downShown) navbar::DrawScrollArrow(p, buttons_.down, false, downPressed_);
  PaintItems(p, current_, layout, r);
  (void)c;
}

void CNavBarCtrl::PaintDragMark(QPainter& p, int m) {
  Measurer ms(*this, current_);
  const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, ms);
  if (layout.Count() <= 0) return;
  ItemLayout::MarkKind kind;
  const int y = layout.MarkY(m, &kind);
  const Rc r = layout.Content();
  const int L = r.left + 2, X = r.right - 2;
  const QColor black(0, 0, 0);
  navbar::Line(p, L, y, X, y, black);
  static const int left[4] = {7, 5, 3, 1};
  static const int right[3] = {6, 4, 2};
  auto barbs = [&](int dir) {
    for (int k = 0; k < 4; ++k) p.fillRect(QRect(L, y + dir * (k + 1), left[k], 1), black);
    for (int k = 0; k < 3; ++k) p.fillRect(QRect(X - right[k], y + dir * (k + 1), right[k], 1), black);
  };
  if (kind == ItemLayout::MarkFirst || kind == ItemLayout::MarkBetween) barbs(+1);
  if (kind == ItemLayout::MarkAfterLast || kind == ItemLayout::MarkBetween) barbs(-1);
}

Rc CNavBarCtrl::DragMarkBand(int m) const {
  Measurer ms(*this, current_);
  const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, ms);
  if (m < 0 || layout.Count() <= 0) return {};
  ItemLayout::MarkKind kind;
  const int y = layout.MarkY(m, &kind);
  const Rc r = layout.Content();
  switch (kind) {
    case ItemLayout::MarkFirst: return {r.left, y, r.right, y + 5};
    case ItemLayout::MarkBetween: return {r.left, y - 4, r.right, y + 5};
    case ItemLayout::MarkAfterLast: return {r.left, y - 4, r.right, y + 1};
  }
  return {};
}

void CNavBarCtrl::PaintOverlays(QPainter& p) {
  if (pressedFolder_ >= 0 && pressedFolder_ < int(folders_.size())) {
    PaintFolderPressed(p, GetFolderRect(pressedFolder_), folders_[pressedFolder_].shown);
  }
  if (hotFolder_ >= 0 && hotFolder_ < int(folders_.size())) {
    const Rc b = GetFolderRect(hotFolder_);
    navbar::Line(p, b.left, b.bottom - 1, b.right - 1, b.bottom - 1, darkShadow_);
    navbar::Line(p, b.right - 1, b.bottom - 1, b.right - 1, b.top, darkShadow_);
    navbar::Line(p, b.left + 1, b.bottom - 2, b.right - 2, b.bottom - 2, border_);
    navbar::Line(p, b.right - 2, b.bottom - 2, b.right - 2, b.top + 1, border_);
  }
  if (ItemValid(hotItem_) && !GetFolderWindow(-1)) {
    p.save();
    p.setClipRect(GetContentRect().q(), Qt::IntersectClip);
    const Rc f = GetIconRect(hotItem_).inflated(1, 1);
    if (hotPressed_) navbar::Draw3dRect(p, f, darkShadow_, face_);
    else navbar::Draw3dRect(p, f, face_, darkShadow_);
    p.restore();
  }
  if ((pulseDx_ || pulseDy_) && !GetFolderWindow(-1)) {
    Rc area;
    int x, y;
    if (PulseArea(&area, &x, &y)) {
      navbar::FillSolidRect(p, area, background_);
      if (CImageList* list = ViewList()) list->Draw(p, folders_[current_].items[selected_].image, x + pulseDx_, y + pulseDy_);
    }
  }
  if (dragMark_ >= 0) PaintDragMark(p, dragMark_);
}

void CNavBarCtrl::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (sliding_) {
    for (const QRect& r : e->region()) p.drawImage(r, slideScreen_, r);
    return;
  }
  const qreal dpr = devicePixelRatioF();
  const QSize want = size() * dpr;
  if (bufferDirty_ || buffer_.size() != want) {
    if (buffer_.size() != want) {
      buffer_ = QImage(want, QImage::Format_ARGB32_Premultiplied);
      buffer_.setDevicePixelRatio(dpr);
    }
    buffer_.fill(background_);
    RenderFull(buffer_);
    bufferDirty_ = false;
    // A hover that cannot be set again now (the focus is in a child window) is forgotten.
    if (FocusInChild()) {
      hotFolder_ = -1;
      hotItem_ = -1;
    }
  }
  for (const QRect& r : e->region()) p.drawImage(QRectF(r), buffer_, QRectF(QRectF(r).topLeft() * dpr, QRectF(r).size() * dpr));
  PaintOverlays(p);
}

void CNavBarCtrl::PlaceFolderWindows() {
  const QRect r = GetContentRect().q();
  for (Folder& f : folders_) {
    if (f.window) f.window->setGeometry(r);
  }
}

void CNavBarCtrl::resizeEvent(QResizeEvent*) {
  buttons_.upShown = buttons_.downShown = false;
  PlaceFolderWindows();
  bufferDirty_ = true;
}

// ---------------------------------------------------------------- mouse

void CNavBarCtrl::UpdateCursor(QPoint p) {
  const Hit h = HitTest(p);
  if (h.kind == NBHT_FOLDER) setCursor(hand_);
  else setCursor(Qt::ArrowCursor);
}

void CNavBarCtrl::Hover(QPoint p) {
  const Hit h = HitTest(p);
  if (h.kind != NBHT_FOLDER && hotFolder_ >= 0) SetHotFolder(-1);
  if (h.kind != NBHT_ITEM && hotItem_ >= 0) SetHotItem(-1, false);
  if (h.kind == NBHT_FOLDER) {
    SetHotFolder(h.index);
    timers_.SetTimer(kHoverTimer, kHoverPeriod);
  } else if (h.kind == NBHT_ITEM) {
    SetHotItem(h.index, false);
    timers_.SetTimer(kHoverTimer, kHoverPeriod);
  }
  setCursor(h.kind == NBHT_FOLDER ? hand_ : QCursor(Qt::ArrowCursor));
}

// Ends a press whose button-up never reached the bar (the grab was lost to
// another window): the press looks go and nothing is sent.
void CNavBarCtrl::CancelPress() {
  if (press_ == Press::None) return;
  if (press_ == Press::Folder) {
    pressedFolder_ = -1;
    UpdateOverlay(QRegion(pressRect_.q()));
    SetPressKeyFilter(false);
  } else if (press_ == Press::Item) {
    SetHotItem(-1, false);
    SetDragMark(-1);
    if (dragging_) InvalidateAll();
  } else {
    EndScrollPress();
  }
  press_ = Press::None;
  pressPressed_ = false;
  dragging_ = false;
  setCursor(Qt::ArrowCursor);
}

void CNavBarCtrl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = e->position().toPoint();
  if (press_ != Press::None && !(e->buttons() & Qt::LeftButton)) CancelPress();
  switch (press_) {
    case Press::None:
      Hover(q);
      break;
    case Press::Folder: {
      const Hit h = HitTest(q);
      const bool on = h.kind == NBHT_FOLDER && h.index == pressIndex_;
      if (on && !pressPressed_) {
        pressPressed_ = true;
        pressedFolder_ = pressIndex_;
        UpdateOverlay(QRegion(pressRect_.q()));
      } else if (!on && pressPressed_) {
        pressPressed_ = false;
        pressedFolder_ = -1;
        UpdateOverlay(QRegion(pressRect_.q()));
      }
      break;
    }
    case Press::Item:
      ItemMove(q);
      break;
    case Press::ScrollUp:
    case Press::ScrollDown:
      ScrollMove(q);
      break;
  }
}

void CNavBarCtrl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (press_ != Press::None) {
    if (e->button() != Qt::LeftButton) return;  // one press at a time
    CancelPress();
  }
  if (e->button() == Qt::RightButton) {
    ShowContextMenu(p);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // The second press of a double click arrives as a press too; it is not a click of its own.
  const quint64 ts = e->timestamp();
  const QPoint d = p - lastPressAt_;
  const bool second = lastPressTs_ != 0 && ts >= lastPressTs_ &&
                      ts - lastPressTs_ <= quint64(QApplication::doubleClickInterval()) &&
                      d.manhattanLength() <= QApplication::startDragDistance();
  lastPressTs_ = second ? 0 : (ts ? ts : 1);
  lastPressAt_ = p;
  if (second) return;
  // An open rename editor loses the focus here and finishes.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const Hit h = HitTest(p);
  SetDragMark(-1);
  if (h.kind != NBHT_ITEM && hotItem_ >= 0) {
    UpdateOverlay(HotItemRegion(hotItem_));
    hotItem_ = -1;
    hotPressed_ = false;
  }
  pressPos_ = p;
  switch (h.kind) {
    case NBHT_FOLDER:
      press_ = Press::Folder;
      pressIndex_ = h.index;
      pressRect_ = GetFolderRect(h.index);
      pressPressed_ = true;
      pressedFolder_ = h.index;
      UpdateOverlay(QRegion(pressRect_.q()));
      SetPressKeyFilter(true);
      break;
    case NBHT_ITEM:
      press_ = Press::Item;
      pressIndex_ = h.index;
      pressRect_ = GetItemRect(h.index);
      pressPressed_ = true;
      dragging_ = false;
      SetHotItem(h.index, true);
      break;
    case NBHT_UPARROW:
    case NBHT_DOWNARROW: {
      const bool up = h.kind == NBHT_UPARROW;
      press_ = up ? Press::ScrollUp : Press::ScrollDown;
      pressRect_ = up ? buttons_.up : buttons_.down;
      pressPressed_ = true;
      (up ? upPressed_ : downPressed_) = true;
      Invalidate(pressRect_);
      timers_.SetTimer(kScrollTimer, kScrollPeriod);
      SetPressKeyFilter(true);
      break;
    }
    default:
      break;
  }
}

void CNavBarCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint q = e->position().toPoint();
  switch (press_) {
    case Press::None:
      break;
    case Press::Folder: {
      if (pressPressed_) {
        pressPressed_ = false;
        pressedFolder_ = -1;
        UpdateOverlay(QRegion(pressRect_.q()));
      }
      press_ = Press::None;
      SetPressKeyFilter(false);
      const Hit h = HitTest(q);
      if (h.kind == NBHT_FOLDER && h.index != current_) SelectFolder(h.index);
      UpdateCursor(q);
      break;
    }
    case Press::Item:
      ItemRelease(q);
      break;
    case Press::ScrollUp:
    case Press::ScrollDown: {
      const bool up = press_ == Press::ScrollUp;
      if (pressPressed_) {
        pressPressed_ = false;
        (up ? upPressed_ : downPressed_) = false;
        Invalidate(pressRect_);
      }
      (up ? buttons_.upShown : buttons_.downShown) = false;
      if (pressRect_.contains(q.x(), q.y())) ScrollStep(up);
      EndScrollPress();
      break;
    }
  }
}

// The second press of a double click is not a press of its own.
void CNavBarCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

void CNavBarCtrl::ItemMove(QPoint q) {
  const int i = pressIndex_;
  const Hit h = HitTest(q);
  if (dragging_) {
    Measurer m(*this, current_);
    const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, m);
    if (h.kind == NBHT_ITEM) {
      SetDragMark(h.index);
      setCursor(drag_);
    } else if (layout.BelowLastItem(q.y())) {
      SetDragMark(layout.Count());
      setCursor(drag_);
    } else {
      SetDragMark(-1);
      setCursor(noDrop_);
    }
    return;
  }
  if (h.kind == NBHT_ITEM && h.index == i) {
    if (!pressPressed_) {
      SetHotItem(i, true);
      pressPressed_ = true;
    }
  } else if (h.kind == NBHT_ITEM) {
    if (pressPressed_) {
      SetHotItem(i, false);
      pressPressed_ = false;
    }
  } else if (flags_ & NBS_DRAGITEMS) {
    SetHotItem(i, true);
    pressPressed_ = true;
    dragging_ = true;
    setCursor(drag_);
  }
}

void CNavBarCtrl::ItemRelease(QPoint q) {
  const int i = pressIndex_;
  const bool dragging = dragging_;
  if (pressPressed_) {
    SetHotItem(-1, false);
    pressPressed_ = false;
  }
  press_ = Press::None;
  dragging_ = false;
  SetDragMark(-1);
  const Hit h = HitTest(q);
  Measurer m(*this, current_);
  const ItemLayout layout(GetContentRect(), HasSmallIcons(), firstVisible_, m);
  if (!dragging && h.kind == NBHT_ITEM && h.index == i) {
    if (pulsePeriod_ > 0 && ItemValid(selected_) && selected_ != i) DrawSelectedShifted(0, 0);
    if ((flags_ & NBS_MARKSELECTION) && ItemValid(selected_)) Invalidate(GetIconRect(selected_).inflated(1, 1));
    selected_ = i;
    pulseDx_ = pulseDy_ = 0;
    if (flags_ & NBS_MARKSELECTION) Invalidate(GetIconRect(i).inflated(1, 1));
    NavBarNotifyInfo info;
    info.index = i;
    Notify(NBN_ITEMCLICK, &info);
  } else if (dragging && ((h.kind == NBHT_ITEM && h.index != i) || (h.kind != NBHT_ITEM && layout.BelowLastItem(q.y())))) {
    NavBarNotifyInfo info;
    info.folder = current_;
    info.item = i;
    const int count = layout.Count();
    const int to = h.kind == NBHT_ITEM ? (h.index < i ? h.index : h.index - 1) : count - 1;
    if (Notify(NBN_ITEMMOVED, &info) != 0) MoveItem(i, to);
  }
  if (dragging) InvalidateAll();
  UpdateCursor(q);
}

// Takes item `from` out of the current folder and puts it at `to` (an index
// of the list without it). The selection follows the item it named.
void CNavBarCtrl::MoveItem(int from, int to) {
  if (!ItemValid(from)) return;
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
  InvalidateAll();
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

void CNavBarCtrl::ScrollMove(QPoint q) {
  const bool up = press_ == Press::ScrollUp;
  const bool inside = pressRect_.contains(q.x(), q.y());
  if (inside && !pressPressed_) {
    pressPressed_ = true;
    (up ? buttons_.upShown : buttons_.downShown) = true;
    (up ? upPressed_ : downPressed_) = true;
    Invalidate(pressRect_);
  } else if (!inside && pressPressed_) {
    pressPressed_ = false;
    (up ? buttons_.upShown : buttons_.downShown) = false;
    (up ? upPressed_ : downPressed_) = false;
    Invalidate(pressRect_);
  }
}

void CNavBarCtrl::EndScrollPress() {
  timers_.KillTimer(kScrollTimer);
  press_ = Press::None;
  pressPressed_ = false;
  upPressed_ = downPressed_ = false;
  buttons_.upShown = buttons_.downShown = false;
  SetPressKeyFilter(false);
  Invalidate(GetContentRect());
}

bool CNavBarCtrl::ScrollStep(bool up) {
  if (up) {
    if (firstVisible_ <= 0) return false;
    --firstVisible_;
  } else {
    Measurer m(*this, current_);
    if (!ItemLayout(GetContentRect(), HasSmallIcons(), firstVisible_, m).CanScrollDown()) return false;
    ++firstVisible_;
  }
  Invalidate(GetContentRect());
  return true;
}

void CNavBarCtrl::SetPressKeyFilter(bool on) {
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
  if (press_ == Press::ScrollUp || press_ == Press::ScrollDown) {
    // The held scroll button owns the ticks; the bar's other timers skip them.
    if (id != kScrollTimer || !pressPressed_) return;
    const QPoint q = mapFromGlobal(QCursor::pos());
    const bool up = press_ == Press::ScrollUp;
    if (pressRect_.contains(q.x(), q.y())) {
      (up ? upPressed_ : downPressed_) = true;
      if (!ScrollStep(up)) EndScrollPress();
    } else {
      (up ? upPressed_ : downPressed_) = false;
    }
    return;
  }
  if (id == kHoverTimer) {
    const QPoint q = mapFromGlobal(QCursor::pos());
    if (!rect().contains(q)) {
      SetHotFolder(-1);
      SetHotItem(-1, false);
      timers_.KillTimer(kHoverTimer);
    }
  } else if (id == kPulseTimer) {
    if (!ItemValid(selected_)) return;
    if (++pulseCounter_ > 10) pulseCounter_ = -1;
    switch (pulseCounter_) {
      case 0: DrawSelectedShifted(-1, 1); break;
      case 1: DrawSelectedShifted(0, 0); break;
      case 2: DrawSelectedShifted(1, 1); break;
      case 3: DrawSelectedShifted(0, 0); break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- slide

void CNavBarCtrl::RenderFolderContent(int folder, QImage& img, int yOffset, const Rc& content, int first) {
  const Folder& f = folders_[folder];
  if (f.window) {
    f.window->render(&img, QPoint(0, yOffset), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return;
  }
  QPainter p(&img);
  p.setFont(font_);
  p.translate(-content.left, yOffset - content.top);
  Measurer m(*this, folder);
  const ItemLayout layout(content, HasSmallIcons(), first, m);
  const int rows = img.height() - yOffset;
  PaintItems(p, folder, layout, {content.left, content.top, content.right, content.top + rows});
}

void CNavBarCtrl::RunSlide(int a, int b) {
  if (!isVisible() || width() <= 0 || height() <= 0) return;
  const int h = navbar::kFolderHeight;
  const Rc r = GetContentRect();
  const int w = r.width();
  if (w <= 0) return;
  const int delay = EffectiveSlideDelay(slideDelay);
  QImage P(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  QImage Q(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  P.fill(background_);
  Q.fill(background_);

  // What the screen shows now: the bar with a's content.
  if (buffer_.size() != size() || bufferDirty_) {
    buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(background_);
    RenderFull(buffer_);
    bufferDirty_ = false;
  }
  slideScreen_ = buffer_.copy();
  slideScreen_.setDevicePixelRatio(1);
  if (folders_[a].window) {
    QImage part(w, r.height(), QImage::Format_ARGB32_Premultiplied);
    part.fill(background_);
    RenderFolderContent(a, part, 0, r, firstVisible_);
    QPainter(&slideScreen_).drawImage(r.left, r.top, part);
  }
  sliding_ = true;
  int steps = 0;
  auto show = [&](const QRect& changed) {
    repaint(changed);
    ++steps;
    if (delay > 0) QThread::msleep(delay);
  };

  const Rc A = GetFolderRect(a);
  if (b > a) {
    RenderFolderContent(a, P, 0, r, firstVisible_);
    RenderFolderContent(b, Q, h, r, 0);
    {
      QPainter qp(&Q);
      qp.setFont(font_);
      PaintFolderButton(qp, {0, 0, w, h}, folders_[b].shown);
    }
    const Rc B = GetFolderRect(b);
    for (int y = B.top - h; y > A.bottom; y -= h) {
      QPainter sp(&slideScreen_);
      // The uncovered band shows a's content where it stood; buttons between
      // a and b below the content stay until the final repaint.
      const int band = std::min(y, r.bottom) - A.bottom - 1;
      if (band > 0) sp.drawImage(QRect(r.left, A.bottom + 1, w, band), P, QRect(0, A.bottom + 1 - r.top, w, band));
      const int blockH = r.bottom - y + h;
      if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), Q, QRect(0, 0, w, blockH));
      sp.end();
      show(QRect(r.left, A.bottom + 1, w, std::max(0, r.bottom + h - A.bottom - 1)));
    }
  } else {
    RenderFolderContent(a, P, h, r, firstVisible_);
    {
      QPainter pp(&P);
      pp.setFont(font_);
      PaintFolderButton(pp, {0, 0, w, h}, folders_[a].shown);
    }
    // b's content where it will stand once b is current.
    const Rc rb = navbar::ContentRect(Client(), int(folders_.size()), b);
    RenderFolderContent(b, Q, 0, rb, 0);
    for (int y = A.top + 1; y < r.bottom - h; y += h) {
      QPainter sp(&slideScreen_);
      const int band = y - A.top - 1;
      if (band > 0) {
        sp.fillRect(QRect(r.left, A.top, w, band), background_);
        sp.drawImage(QRect(r.left, A.top, w, band), Q, QRect(0, A.top - rb.top, w, band));
      }
      const int blockH = r.bottom - y;
      if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), P, QRect(0, 0, w, blockH));
      sp.end();
      show(QRect(r.left, A.top, w, std::max(0, r.bottom - A.top)));
    }
  }
  sliding_ = false;
  slideScreen_ = QImage();
  lastSlideSteps_ = steps;
}

// ---------------------------------------------------------------- context menu and rename

std::vector<int> CNavBarCtrl::ContextMenuCommands() const {
  std::vector<int> cmds{ID_NAVBAR_SMALLICONS, ID_NAVBAR_LARGEICONS};
  bool del = false, ren = false;
  if (contextHit_.kind == NBHT_ITEM) {
    del = flags_ & NBS_DELETEITEMS;
    ren = flags_ & NBS_RENAMEITEMS;
  } else if (contextHit_.kind == NBHT_FOLDER) {
    del = flags_ & NBS_DELETEFOLDERS;
    ren = flags_ & NBS_RENAMEFOLDERS;
  }
  if (del || ren) cmds.push_back(0);
  if (del) cmds.push_back(ID_NAVBAR_DELETE);
  if (ren) cmds.push_back(ID_NAVBAR_RENAME);
  return cmds;
}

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
  contextHit_ = HitTest(p);
  COwnerDrawMenu menu;
  for (int id : ContextMenuCommands()) {
    if (id == 0) {
      menu.AppendSeparator();
      continue;
    }
    const char* text = id == ID_NAVBAR_SMALLICONS   ? "小图标"
                       : id == ID_NAVBAR_LARGEICONS ? "大图标"
                       : id == ID_NAVBAR_DELETE     ? "删除"
                                                    : "重命名";
    menu.AppendItem(id, QString::fromUtf8(text), IsCommandEnabled(id));
  }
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
      if (contextHit_.kind == NBHT_FOLDER) DeleteFolder(contextHit_.index);
      else if (contextHit_.kind == NBHT_ITEM) DeleteItem(contextHit_.index);
      break;
    case ID_NAVBAR_RENAME:
      if (contextHit_.kind == NBHT_FOLDER) StartFolderRename(contextHit_.index);
      else if (contextHit_.kind == NBHT_ITEM) StartItemRename(contextHit_.index);
      break;
    default:
      break;
  }
}

void CNavBarCtrl::StartFolderRename(int folder) {
  if (folder < 0 || folder >= int(folders_.size())) return;
  auto* e = new CLabelEdit(this);
  e->SetIndex(folder);
  e->SetKind(NBN_FOLDERRENAMED);
  e->SetFrame(CLabelEdit::ClientEdge);
  e->SetCentered(true);
  e->setGeometry(GetFolderRect(folder).inflated(-2, -2).q());
  e->setPlainText(folders_[folder].shown);
  e->selectAll();
  e->show();
  e->setFocus(Qt::OtherFocusReason);
}

void CNavBarCtrl::StartItemRename(int item) {
  if (!ItemValid(item)) return;
  Rc r = GetLabelRect(item);
  const Rc c = GetContentRect();
  auto* e = new CLabelEdit(this);
  e->SetIndex(item);
  e->SetKind(NBN_ITEMRENAMED);
  e->SetFrame(CLabelEdit::Border);
  if (HasSmallIcons()) {
    r = r.offset(GetIconRect(item).width() + 1, -6);
    e->SetSingleLine(true);
  } else {
    r.left = c.left + 5;
    r.right = c.right - 5;
    r.bottom += 5;
    e->SetCentered(true);
  }
  e->setGeometry(r.q());
  e->setPlainText(folders_[current_].items[item].shown);
  e->selectAll();
  e->show();
  e->setFocus(Qt::OtherFocusReason);
}

long CNavBarCtrl::OnLabelEditNotify(int kind, CLabelEdit* editor) {
  const QByteArray text = cp936::fromText(editor->Text());
  NavBarNotifyInfo info;
  info.index = editor->Index();
  info.text = text;
  if (kind == NBN_FOLDERRENAMED) {
    if (Notify(NBN_FOLDERRENAMED, &info) != 0 && info.index >= 0 && info.index < int(folders_.size())) {
      SetFolderName(info.index, text);
      Invalidate(GetFolderRect(info.index));
    }
  } else if (kind == NBN_ITEMRENAMED) {
    if (Notify(NBN_ITEMRENAMED, &info) != 0 && ItemValid(info.index)) {
      SetItemText(info.index, text);
      Invalidate(GetContentRect());
    }
  }
  return 0;
}
