#include "widgets/BalloonWnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/codepage.h"
#include "platform/syscolors.h"
#include "platform/timers.h"

namespace {

// One flag for the whole program: a balloon is being made or is on screen.
bool g_shown = false;
QPointer<CBalloonWnd> g_current;

QRect fromLTRB(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

int clampToInt(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN / 2, INT_MAX / 2)); }

// Truncation toward zero of a product computed in floating point.
int truncInt(double v) { return int(std::trunc(v)); }

}  // namespace

BalloonExtent ComputeBalloonExtent(int x, int y, int refWidth, int charWidth, int lineHeight,
                                   qint64 textBytes, bool above) {
  const qint64 tw = textBytes * qint64(charWidth);
  const qint64 rw = refWidth;
  // A reference rectangle without width gives no line breaks rather than a
  // division by zero.
  const qint64 n = rw > 0 ? tw / rw : 0;
  const int h = clampToInt((n + 6) * qint64(lineHeight));
  int left, right;
  if (n == 0) {
    left = clampToInt(qint64(std::trunc(x - double(tw) * 0.5)));
    right = clampToInt(qint64(std::trunc(x + double(tw) * 0.5)));
  } else {
    left = x - refWidth / 2;
    right = x + refWidth / 2;
  }
  int top = above ? y - h : y;
  const int bottom = above ? y : y + h;
  // The balloon never starts off the left or top of the screen; its far
  // edges stay, so it is narrower or shorter there.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  return {fromLTRB(left, top, right, bottom), clampToInt(n)};
}

BalloonShape ComputeBalloonShape(int w, int h, bool above) {
  BalloonShape s;
  s.corner = QSize(truncInt(w * 0.18), truncInt(h * 0.25));
  if (above) {
    s.body = fromLTRB(0, 0, w, truncInt(h - h * 0.25));
    s.tail << QPoint(truncInt(w * 0.93), truncInt(h - h * 0.4)) << QPoint(truncInt(w * 0.65), h)
           << QPoint(truncInt(w * 0.7), truncInt(h - h * 0.4));
    s.textArea = fromLTRB(truncInt(w * 0.1), truncInt(h * 0.1), truncInt(w * 0.9), truncInt(h * 0.7));
  } else {
    s.body = fromLTRB(0, truncInt(h - h * 0.75), w, h);
    s.tail << QPoint(truncInt(w * 0.07), truncInt(h * 0.4)) << QPoint(truncInt(w * 0.35), 0)
           << QPoint(truncInt(w * 0.3), truncInt(h * 0.4));
    s.textArea = fromLTRB(truncInt(w * 0.1), truncInt(h * 0.3), truncInt(w * 0.9), truncInt(h * 0.9));
  }
  return s;
}

QRegion RoundRectRegion(const QRect& r, QSize corner) {
  if (r.width() <= 0 || r.height() <= 0) return {};
  QPainterPath path;
  path.addRoundedRect(QRectF(r), corner.width() / 2.0, corner.height() / 2.0);
  return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

QRegion BalloonRegion(const BalloonShape& shape) {
  return RoundRectRegion(shape.body, shape.corner).united(QRegion(shape.tail, Qt::OddEvenFill));
}

bool CBalloonWnd::IsShown() { return g_shown; }

CBalloonWnd* CBalloonWnd::Current() { return g_current.data(); }

CBalloonWnd::CBalloonWnd(const QByteArray& text, const QFont& font, bool above)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_text(text),
      m_font(font),
      m_above(above),
      m_timers(new WindowTimers(this)) {
  // A tooltip-like top-level window: no taskbar entry, never activated when
  // shown, so the control the balloon points at keeps the keyboard focus.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  m_timers->setHandler([this](int id) {
    if (id == kCloseTimer) closeOnce();
  });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &CBalloonWnd::onApplicationState);
}

CBalloonWnd::~CBalloonWnd() {
  // The window is gone: the next request may show a balloon again.
  g_shown = false;
}

void CBalloonWnd::closeOnce() {
  // A balloon closes once: the first trigger that still finds the display
  // timer running wins, later ones do nothing.
  if (!m_timers->KillTimer(kCloseTimer)) return;
  close();
}

void CBalloonWnd::onApplicationState(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive || !g_shown) return;
  if (!m_timers->KillTimer(kCloseTimer)) return;
  close();
  g_shown = false;
}

void CBalloonWnd::mousePressEvent(QMouseEvent* e) {
  // A right click closes it; any other press would activate the window by
  // clicking, which closes it as well.
  e->accept();
  closeOnce();
}

bool CBalloonWnd::event(QEvent* e) {
  // Shown without activation, the balloon is only ever activated by a click
  // (which closes it above); losing the activation it got closes it too.
  if (e->type() == QEvent::WindowDeactivate && g_shown) closeOnce();
  return QWidget::event(e);
}

void CBalloonWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRegion shape = BalloonRegion(m_shape);
  // Tooltip colour with a black frame one pixel wide and high inside the
  // outline: black over the whole shape, then the fill over the shape shrunk
  // by one pixel on every side.
  QRegion inner = shape.intersected(shape.translated(1, 0))
                      .intersected(shape.translated(-1, 0))
                      .intersected(shape.translated(0, 1))
                      .intersected(shape.translated(0, -1));
  for (const QRect& r : shape) p.fillRect(r, Qt::black);
  for (const QRect& r : inner) p.fillRect(r, GetSysColor(COLOR_INFOBK));

  const QRect& ta = m_shape.textArea;
  const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
  const int iconX = truncInt((ta.right() + 1 - ta.left()) * 0.05);
  p.drawPixmap(iconX, ta.top(), stop.pixmap(16, 16));

  p.setPen(Qt::black);
  p.setFont(m_font);
  const QString s = cp936::toText(m_text);
  const int width = QFontMetrics(m_font).horizontalAdvance(s);
  if (width < ta.width()) {
    m_wrapped = false;
    m_textDrawRect = ta;
    p.drawText(ta, Qt::AlignCenter | Qt::TextSingleLine, s);
  } else {
    // Too long for one line: wrapped below the icon, in the same place at
    // every repaint.
    m_wrapped = true;
    m_textDrawRect = ta.adjusted(0, 16, 0, 0);
    p.drawText(m_textDrawRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, s);
  }
}

CBalloonWnd* ShowBalloon(int x, int y, const QRect& reference, int charWidth, int lineHeight,
                         const QByteArray& text, const QFont& font, int seconds, bool above) {
  if (g_shown) return nullptr;
  g_shown = true;
  auto* w = new CBalloonWnd(text, font, above);
  g_current = w;
  const BalloonExtent ext =
      ComputeBalloonExtent(x, y, reference.width(), charWidth, lineHeight, text.size(), above);
  // A frameless window: the outline comes from the requested rectangle
  // itself and the window is placed unshifted, the tail's tip on y.
  const QRect r = ext.rect;
  w->m_shape = ComputeBalloonShape(r.width(), r.height(), above);
  w->setGeometry(r.left(), r.top(), std::max(1, r.width()), std::max(1, r.height()));
  w->setMask(BalloonRegion(w->m_shape));
  w->m_timers->SetTimer(CBalloonWnd::kCloseTimer, std::max(0, seconds) * 1000);
  w->show();
  w->raise();
  return w;
}
