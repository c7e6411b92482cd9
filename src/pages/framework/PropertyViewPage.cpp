#include "pages/framework/PropertyViewPage.h"

#include <QKeyEvent>
#include <QPainter>

#include "library/Session.h"
#include "widgets/Gradient.h"
#include "pages/framework/PropertyView.h"
#include "platform/syscolors.h"

CPropertyViewPage::CPropertyViewPage(int templateId, QWidget* parent) : CDialog(templateId, parent) {
  setAttribute(Qt::WA_StyledBackground, false);
}

bool CPropertyViewPage::OnSetActive() {
  if (m_firstActivationPending) {
    m_firstActivationPending = false;
    return true;
  }
  UpdateData(false);
  return true;
}

bool CPropertyViewPage::OnKillActive() { return UpdateData(true); }

void CPropertyViewPage::OnInitialUpdate() {
  UpdateData(false);
  OnUpdate(nullptr, 0, nullptr);
}

void CPropertyViewPage::OnUpdate(CPropertyView*, long, void*) {}

const CSession* CPropertyViewPage::GetDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }

QByteArray CPropertyViewPage::UserName() const {
  const CSession* d = GetDocument();
  return d ? d->UserName() : QByteArray();
}

void PaintRuledBackground(QPainter& p, const QRect& client, int spacing) {
  const WinRect r{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
  FillVerticalGradient(p, r, GetSysColor(COLOR_BTNFACE).rgb(), qRgb(255, 255, 255));
  p.setPen(QPen(QColor(245, 245, 225), 1));
  spacing = qMax(1, spacing);
  for (int y = r.top; y < r.bottom; y += spacing) p.drawLine(0, y, r.right, y);
}

void CPropertyViewPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The lines keep their spacing in dialog terms when the page is zoomed.
  PaintRuledBackground(p, rect(), qRound(8 * zoom()));
}

void CPropertyViewPage::keyPressEvent(QKeyEvent* e) {
  // Enter and Esc neither close nor hide a page; Ctrl with Tab, Page Up,
  // Page Down, F4 or F6 goes on to the view and the frame.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  if (e->modifiers() & Qt::ControlModifier) {
    switch (e->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_F4:
      case Qt::Key_F6: e->ignore(); return;
      default: break;
    }
  }
  CDialog::keyPressEvent(e);
}
