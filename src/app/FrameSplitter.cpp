#include "app/FrameSplitter.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/syscolors.h"

// A flat bar: the face colour, no 3D edges. Dragging it shows an inverted
// tracker over the panes and moves the bar on release.
class FrameSplitterHandle : public QSplitterHandle {
 public:
  FrameSplitterHandle(Qt::Orientation o, CFrameSplitter* parent) : QSplitterHandle(o, parent), owner_(parent) {
    setCursor(Qt::SplitHCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), GetSysColor(COLOR_BTNFACE));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    grabOffset_ = e->position().toPoint().x();
    owner_->setTracker(trackerAt(mapToParent(QPoint(0, 0)).x()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const int x = mapToParent(e->position().toPoint()).x() - grabOffset_;
    owner_->setTracker(trackerAt(x));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int x = mapToParent(e->position().toPoint()).x() - grabOffset_;
    owner_->setTracker(QRect());
    moveSplitter(qMax(0, x));
  }

 private:
  QRect trackerAt(int x) const {
    const QRect c = owner_->contentsRect();
    return QRect(qBound(c.left(), x, c.right() - width()), c.top(), width(), c.height());
  }
  CFrameSplitter* owner_;
  int grabOffset_ = 0;
};

CFrameSplitter::CFrameSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setHandleWidth(kBarWidth);
  setChildrenCollapsible(false);
  setContentsMargins(0, kTopBand, 0, 0);
  setOpaqueResize(true);
}

CFrameSplitter::~CFrameSplitter() { delete trackerWidget_; }

QSplitterHandle* CFrameSplitter::createHandle() { return new FrameSplitterHandle(orientation(), this); }

void CFrameSplitter::SetColumnWidths(int first, int second) {
  // The first column gets its ideal width; the second, like the last column
  // of any splitter, takes what is left.
  const int room = contentsRect().width() - handleWidth();
  first = qBound(0, first, qMax(0, room));
  second = room > first ? room - first : qMax(0, second);
  setSizes({first, second});
}

namespace {
// The tracker: the splitter's picture under it, inverted, so that drawing it
// twice would give the picture back.
class Tracker : public QWidget {
 public:
  // A window of its own over the splitter: a splitter takes every child
  // widget as a pane.
  Tracker(QWidget* over, QImage picture)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), over_(over), picture_(std::move(picture)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void moveTo(const QRect& r) {
    inverted_ = picture_.copy(r);
    inverted_.invertPixels();
    setGeometry(QRect(over_->mapToGlobal(r.topLeft()), r.size()));
    show();
    repaint();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, inverted_);
  }

 private:
  QWidget* over_;
  QImage picture_;
  QImage inverted_;
};
}  // namespace

void CFrameSplitter::setTracker(const QRect& r) {
  tracker_ = r;
  if (r.isEmpty()) {
    delete trackerWidget_;
    trackerWidget_ = nullptr;
    return;
  }
  if (!trackerWidget_) trackerWidget_ = new Tracker(this, grab().toImage());
  static_cast<Tracker*>(trackerWidget_)->moveTo(r);
}

void CFrameSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The top band in the face colour with its etched line.
  p.fillRect(0, 0, width(), kTopBand, GetSysColor(COLOR_BTNFACE));
  p.setPen(GetSysColor(COLOR_BTNSHADOW));
  p.drawLine(0, 0, width() - 1, 0);
  p.setPen(GetSysColor(COLOR_BTNHIGHLIGHT));
  p.drawLine(0, 1, width() - 1, 1);
}
