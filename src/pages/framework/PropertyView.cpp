#include "pages/framework/PropertyView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "pages/framework/PropertyViewPage.h"
#include "platform/settings.h"

namespace {

// The tab control: a plain frame whose display area holds the page on show.
class TabControl : public QWidget {
 public:
  explicit TabControl(QWidget* parent) : QWidget(parent) { setObjectName("tabControl"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(212, 208, 200));
    // The 3D frame of the display area.
    const QRect r = rect().adjusted(0, CPropertyView::kTabRowAbove + 2, -1, -1);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
};

}  // namespace

CPropertyView::CPropertyView(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  m_canvas = new QWidget;
  m_canvas->setAutoFillBackground(false);
  m_tab = new TabControl(m_canvas);
  setWidget(m_canvas);
  m_zoomStep = qBound(-kMaxZoomSteps, AppSettings::PageZoomStep(), kMaxZoomSteps);
  // The view sees the keys of everything inside it before they are handled.
  qApp->installEventFilter(this);
}

double CPropertyView::zoomFor(const CPropertyViewPage* page) const {
  if (!page || page->templateWidth() <= 0 || page->templateHeight() <= 0) return 1.0;
  // The room the page has inside the tab control's frame and its margin.
  const QSize vp = maximumViewportSize();
  const double fitW = double(vp.width() - 2 * kTabFrame - 2) / page->templateWidth();
  const double fitH = double(vp.height() - 2 * kTabFrame - 3) / page->templateHeight();
  const double fit = qMax(1.0, qMin(fitW, fitH));
  return qBound(1.0, fit * std::pow(kZoomStep, m_zoomStep), kMaxZoom);
}

void CPropertyView::SetZoomStep(int step) {
  step = qBound(-kMaxZoomSteps, step, kMaxZoomSteps);
  if (step == m_zoomStep) return;
  m_zoomStep = step;
  AppSettings::SetPageZoomStep(step);
  positionPage(GetActivePage(), false);
}

CPropertyView::~CPropertyView() { qApp->removeEventFilter(this); }

bool CPropertyView::createPage(CPropertyViewPage* page) {
  page->m_pView = this;
  page->m_firstActivationPending = false;
  if (!page->Create(m_tab)) {
    page->m_pView = nullptr;
    return false;
  }
  page->m_templateWidth = page->templateSizePixels().width();
  page->m_templateHeight = page->templateSizePixels().height();
  return true;
}

bool CPropertyView::AddPage(CPropertyViewPage* page, int image) {
  if (!page || page->isCreated() || GetPageIndex(page) >= 0) return false;
  if (!createPage(page)) return false;
  m_pages.push_back({page, image, {}});
  if (m_firstLayoutDone) positionPage(GetActivePage() ? GetActivePage() : page, true);
  if (m_active == -1) {
    m_active = 0;
    page->m_firstActivationPending = true;
    page->OnSetActive();
    showPage(page, true);
  } else {
    showPage(page, false);
  }
  return true;
}

void CPropertyView::AddPageLater(PageFactory make, int image) {
  m_pages.push_back({nullptr, image, std::move(make)});
  // The first tab is on show at once.
  if (m_pages.size() == 1) {
    CPropertyViewPage* page = buildPage(0);
    if (!page) return;
    m_active = 0;
    page->m_firstActivationPending = true;
    page->OnSetActive();
    showPage(page, true);
  }
}

CPropertyViewPage* CPropertyView::buildPage(int index) {
  Item& it = m_pages[static_cast<size_t>(index)];
  if (it.page || !it.make) return it.page;
  CPropertyViewPage* page = it.make();
  if (!page) return nullptr;
  if (!createPage(page)) {
    delete page;
    return nullptr;
  }
  it.page = page;
  it.make = nullptr;
  // Made hidden, as a page added at the start waits hidden for its turn.
  if (index != m_active) showPage(page, false);
  if (m_initialUpdateDone) page->OnInitialUpdate();
  emit pageBuilt(index, page);
  return page;
}

CPropertyViewPage* CPropertyView::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  // Making a page on demand is what asking for it means; the view's own
  // state (its list of tabs) is unchanged by it.
  return const_cast<CPropertyView*>(this)->buildPage(index);
}

CPropertyViewPage* CPropertyView::PageIfBuilt(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<size_t>(index)].page;
}

int CPropertyView::GetPageIndex(const CPropertyViewPage* page) const {
  // Only a made page can have been passed in.
  if (!page) return -1;
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i].page == page) return static_cast<int>(i);
  return -1;
}

bool CPropertyView::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return false;
  if (index == m_active) return true;
  CPropertyViewPage* oldPage = GetPage(m_active);
  CPropertyViewPage* newPage = GetPage(index);
  if (!newPage) return false;
  if (oldPage && !oldPage->OnKillActive()) return false;
  if (!newPage->OnSetActive()) return false;
  showPage(oldPage, false);
  m_active = index;
  showPage(newPage, true);
  return true;
}

bool CPropertyView::SetActivePage(CPropertyViewPage* page) {
  const int i = GetPageIndex(page);
  return i < 0 ? false : SetActivePage(i);
}

void CPropertyView::OnInitialUpdate() {
  m_initialUpdateDone = true;
  for (const Item& it : m_pages)
    if (it.page) it.page->OnInitialUpdate();
}

void CPropertyView::OnUpdate(CPropertyView* sender, long hint, void* hintObject) {
  for (const Item& it : m_pages)
    if (it.page) it.page->OnUpdate(sender, hint, hintObject);
}

void CPropertyView::DeletePages() {
  for (Item& it : m_pages) {
    CPropertyViewPage* page = it.page;
    it.page = nullptr;
    it.make = nullptr;
    delete page;
  }
  m_pages.clear();
  m_active = -1;
}

void CPropertyView::showPage(CPropertyViewPage* page, bool show) {
  if (!page) return;
  page->setVisible(show);
  page->setEnabled(show);
  if (show) {
    positionPage(page, false);
    page->setFocus(Qt::OtherFocusReason);
  }
}

void CPropertyView::positionPage(CPropertyViewPage* page, bool fromResize) {
  if (!page) return;
  // The page, laid out at its zoom, plus its 1-pixel margin, inside the tab
  // control's frame; the tab row lies above the visible area.
  const double z = zoomFor(page);
  page->SetZoom(z);
  const int w = qRound(page->templateWidth() * z) + 2;
  const int h = qRound(page->templateHeight() * z) + 2;
  const int tw = w + 2 * kTabFrame;
  const int th = h + 2 * kTabFrame + 1;
  if (!fromResize) {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
  }
  const QSize vp = maximumViewportSize();
  // Scroll bars take their room only when the page does not fit.
  QSize avail = vp;
  const bool needH = tw > vp.width();
  const bool needV = th > vp.height();
  if (needV) avail.rwidth() -= verticalScrollBar()->sizeHint().width();
  if (needH) avail.rheight() -= horizontalScrollBar()->sizeHint().height();
  const QSize total(qMax(tw, avail.width()), qMax(th, avail.height()));
  // The tab control starts kTabRowAbove pixels above the view's top edge;
  // its display area is what lies below the row.
  m_canvas->resize(total);
  m_tab->setGeometry(0, -kTabRowAbove, total.width(), total.height() + kTabRowAbove);
  const QRect display(kTabFrame, kTabRowAbove + kTabFrame, total.width() - 2 * kTabFrame,
                      total.height() - 2 * kTabFrame);
  page->setGeometry(display.adjusted(1, 1, -1, -1));
  if (fromResize && !m_firstLayoutDone && !m_pages.empty()) {
    page->raise();
    m_firstLayoutDone = true;
  }
}

void CPropertyView::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  positionPage(GetActivePage(), true);
}

void CPropertyView::focusInEvent(QFocusEvent* e) {
  QScrollArea::focusInEvent(e);
  if (CPropertyViewPage* p = GetActivePage()) p->setFocus(Qt::OtherFocusReason);
}

bool CPropertyView::PreTranslateKey(int key, Qt::KeyboardModifiers mods) {
  if (!(mods & Qt::ControlModifier) || m_pages.empty()) return false;
  if (key == Qt::Key_Equal || key == Qt::Key_Plus) {
    SetZoomStep(m_zoomStep + 1);
    return true;
  }
  if (key == Qt::Key_Minus) {
    SetZoomStep(m_zoomStep - 1);
    return true;
  }
  if (key == Qt::Key_0) {
    SetZoomStep(0);
    return true;
  }
  const int n = GetPageCount();
  const bool shift = mods & Qt::ShiftModifier;
  int target = -1;
  if ((key == Qt::Key_Tab && !shift) || key == Qt::Key_PageDown) {
    target = m_active >= n - 1 ? 0 : m_active + 1;
  } else if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift) || key == Qt::Key_PageUp) {
    target = m_active <= 0 ? n - 1 : m_active - 1;
  } else {
    return false;
  }
  SetActivePage(target);
  return true;
}

bool CPropertyView::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area follows its canvas's size changes (a page change, a
  // zoom) through its own filter.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
    return QScrollArea::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  const int key = ke->key();
  const bool ours =
      (ke->modifiers() & Qt::ControlModifier) &&
      (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
       key == Qt::Key_Equal || key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_0);
  if (!ours || m_pages.empty()) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Keep the key from becoming a shortcut or a focus change elsewhere.
    event->accept();
    return false;
  }
  PreTranslateKey(key, ke->modifiers());
  return true;
}
