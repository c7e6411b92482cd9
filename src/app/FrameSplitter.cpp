#include "app/FrameSplitter.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/syscolors.h"

// A flat bar: the face colour, no 3D edges. Dragging it shows an inverted
// tracker over the panes and moves the bar on release.
class FrameSplitterHandle : public QSplitterHandle {
 public:
  FrameSplitterHandle(Qt::Orientation o, CFrameSplitter* parent)
      : QSplitterHandle(o, parent), m_owner(parent) {
    setCursor(Qt::SplitHCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), GetSysColor(COLOR_BTNFACE));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    m_grabOffset = e->position().toPoint().x();
    m_owner->setTracker(trackerAt(mapToParent(QPoint(0, 0)).x()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const int x = mapToParent(e->position().toPoint()).x() - m_grabOffset;
    m_owner->setTracker(trackerAt(x));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int x = mapToParent(e->position().toPoint()).x() - m_grabOffset;
    m_owner->setTracker(QRect());
    moveSplitter(qMax(0, x));
  }

 private:
  QRect trackerAt(int x) const {
    const QRect c = m_owner->contentsRect();
    return QRect(qBound(c.left(), x, c.right() - width()), c.top(), width(), c.height());
  }
  CFrameSplitter* m_owner;
  int m_grabOffset = 0;
};

CFrameSplitter::CFrameSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setHandleWidth(kBarWidth);
  setChildrenCollapsible(false);
  setContentsMargins(0, kTopBand, 0, 0);
  setOpaqueResize(true);
}

CFrameSplitter::~CFrameSplitter() { delete m_trackerWidget; }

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
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_over(over), m_picture(std::move(picture)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  void moveTo(const QRect& r) {
    m_inverted = m_picture.copy(r);
    m_inverted.invertPixels();
    setGeometry(QRect(m_over->mapToGlobal(r.topLeft()), r.size()));
    show();
    repaint();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, m_inverted);
  }

 private:
  QWidget* m_over;
  QImage m_picture;
  QImage m_inverted;
};
}  // namespace

void CFrameSplitter::setTracker(const QRect& r) {
  m_tracker = r;
  if (r.isEmpty()) {
    delete m_trackerWidget;
    m_trackerWidget = nullptr;
    return;
  }
  if (!m_trackerWidget) m_trackerWidget = new Tracker(this, grab().toImage());
  static_cast<Tracker*>(m_trackerWidget)->moveTo(r);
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
