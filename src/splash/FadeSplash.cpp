#include "splash/FadeSplash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QThread>

#include "platform/syscolors.h"
#include "platform/timers.h"
#include "platform/uiwait.h"

std::vector<QRect> SplashOutlineRuns(const QImage& picture, QRgb key) {
  std::vector<QRect> runs;
  if (picture.isNull()) return runs;
  const QImage img = picture.convertToFormat(QImage::Format_RGB32);
  const int w = img.width();
  const QRgb k = key | 0xff000000u;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int start = -1;  // left edge of the open run, -1 when none is open
    for (int x = 0; x < w; ++x) {
      const bool opaque = (row[x] | 0xff000000u) != k;
      if (opaque && start < 0) {
        start = x;
      } else if (!opaque && start >= 0) {
        runs.emplace_back(start, y, x - start, 1);
        start = -1;
      }
    }
    if (start >= 0) runs.emplace_back(start, y, w - start, 1);
  }
  return runs;
}

QRegion SplashOutline(const std::vector<QRect>& runs) {
  // The runs come in rows, top to bottom and left to right. Consecutive
  // rows with the same runs are joined into one band, which is the form a
  // region keeps, so the region is made in one pass instead of by thousands
  // of unions.
  std::vector<QRect> bands;
  bands.reserve(runs.size());
  size_t prevBegin = 0, prevEnd = 0;  // the last band's rectangles in bands
  size_t i = 0;
  while (i < runs.size()) {
    const int y = runs[i].top();
    size_t j = i;
    while (j < runs.size() && runs[j].top() == y) ++j;
    bool same = prevEnd > prevBegin && bands[prevBegin].bottom() + 1 == y && (prevEnd - prevBegin) == (j - i);
    for (size_t k = 0; same && k < j - i; ++k)
      same = bands[prevBegin + k].left() == runs[i + k].left() &&
             bands[prevBegin + k].right() == runs[i + k].right();
    if (same) {
      for (size_t k = prevBegin; k < prevEnd; ++k) bands[k].setBottom(y);
    } else {
      prevBegin = bands.size();
      bands.insert(bands.end(), runs.begin() + i, runs.begin() + j);
      prevEnd = bands.size();
    }
    i = j;
  }
  QRegion r;
  if (!bands.empty()) r.setRects(bands.data(), int(bands.size()));
  return r;
}

QPoint SplashPosition(int style, QSize pic, QSize fullScreen, const QRect& owner) {
  if (style & CFadeSplash::CentreScreen)
    return {(fullScreen.width() - pic.width()) / 2, (fullScreen.height() - pic.height()) / 2};
  if (style & CFadeSplash::CentreOwner)
    return {owner.left() + (owner.width() - pic.width()) / 2,
            owner.top() + (owner.height() - pic.height()) / 2};
  return {0, 0};
}

CFadeSplash::CFadeSplash() : QWidget(nullptr), m_timers(new WindowTimers(this)) {
  setObjectName(QStringLiteral("CFadeSplash"));
  m_textFont = QApplication::font();
  m_timers->setHandler([this](int id) {
    if (id != kHideTimer) return;
    m_timers->KillTimer(kHideTimer);
    HideSplash();
  });
}

CFadeSplash::~CFadeSplash() = default;

bool CFadeSplash::CreateSplash(QWidget* owner, const QString* text, int timeoutMs, int style) {
  m_owner = owner;
  m_text = text ? *text : QString();
  m_timeout = timeoutMs;
  m_style = style;
  // A frameless top-most tool window owned by the owner: no taskbar entry,
  // never activated. The window system draws a shadow only when asked to.
  Qt::WindowFlags flags =
      Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
  if (!(style & DropShadow)) flags |= Qt::NoDropShadowWindowHint;
  setParent(owner, flags);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  resize(0, 0);
  m_created = true;
  return true;
}

bool CFadeSplash::SetPicture(int bitmapId, int red, int green, int blue) {
  QImage img(QStringLiteral(":/res/images/splash_%1.png").arg(bitmapId));
  if (img.isNull()) return false;
  return SetPicture(img, red, green, blue);
}

bool CFadeSplash::SetPicture(const QImage& picture, int red, int green, int blue) {
  if (picture.isNull()) return false;
  m_picture = picture.convertToFormat(QImage::Format_RGB32);
  m_textRect = QRect(QPoint(0, 0), m_picture.size());
  const QRect ownerRect = m_owner ? m_owner->frameGeometry() : QRect();
  m_pos =
      SplashPosition(m_style, m_picture.size(),
                     QSize(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)), ownerRect);
  m_hasKey = !(red == -1 || green == -1 || blue == -1);
  if (m_hasKey) {
    m_region = SplashOutline(SplashOutlineRuns(m_picture, RGB(red, green, blue)));
    // An empty outline shows nothing; an empty mask would show everything,
    // so that case keeps the window hidden instead (ShowSplash).
    if (!m_region.isEmpty()) setMask(m_region);
  } else {
    m_region = QRegion();
    clearMask();
  }
  return true;
}

bool CFadeSplash::timerRunning() const { return m_timers->IsRunning(kHideTimer); }

namespace {
// Lets the window system expose and repaint the splash during a blocking
// fade. User input and timers stay queued for later, as they do during the
// system's own window animation, so that nothing else of the program runs
// in the middle of it.
void pumpWindowSystem() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}
}  // namespace

void CFadeSplash::fade(bool in, int ms) {
  // A blocking blend, as the window system's animation is: the opacity
  // steps from one end to the other over ms while the window repaints.
  QElapsedTimer t;
  t.start();
  setWindowOpacity(in ? 0.0 : 1.0);
  if (in) show();
  while (t.elapsed() < ms) {
    const double f = double(t.elapsed()) / ms;
    setWindowOpacity(in ? f : 1.0 - f);
    pumpWindowSystem();
    BlockUiThread(10);  // one step of the blend (see platform/uiwait.h)
  }
  setWindowOpacity(in ? 1.0 : 0.0);
  pumpWindowSystem();
  m_lastFadeMs = t.elapsed();
}

void CFadeSplash::ShowSplash() {
  if (!m_created) return;
  setGeometry(QRect(m_pos, m_picture.size()));
  const bool nothingVisible = m_hasKey && m_region.isEmpty();
  m_lastFadeMs = 0;
  if (!nothingVisible) {
    if (m_style & FadeIn) {
      fade(true, kFadeInMs);
    } else {
      setWindowOpacity(1.0);
      show();
    }
  }
  if (m_timeout != 0) m_timers->SetTimer(kHideTimer, m_timeout);
}

void CFadeSplash::HideSplash() {
  if (m_hiding) return;
  m_hiding = true;
  m_timers->KillTimer(kHideTimer);
  m_lastFadeMs = 0;
  if (isVisible() && (m_style & FadeOut)) fade(false, kFadeOutMs);
  hide();
  // The window is gone; the object follows once control is back in the
  // event loop.
  deleteLater();
}

void CFadeSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_picture);
  if (!m_text.isEmpty()) {
    p.setFont(m_textFont);
    p.setPen(m_textColour);
    p.drawText(m_textRect, m_textFlags, m_text);
  }
}

bool CFadeSplash::event(QEvent* e) {
  if (m_style & HideOnPress) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        HideSplash();
        e->accept();
        return true;
      default: break;
    }
  }
  return QWidget::event(e);
}
