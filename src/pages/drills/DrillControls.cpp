#include "pages/drills/DrillControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

COptionButton::COptionButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

void COptionButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QRect ind = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
  QStyleOptionButton io = opt;
  io.rect = QRect(ind.left(), (height() - ind.height()) / 2, ind.width(), ind.height());
  p.drawPrimitive(QStyle::PE_IndicatorRadioButton, io);
  const int textLeft = ind.right() + 1 + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
  const QRect textRect(textLeft, 0, width() - textLeft - 2, height());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
  if (hasFocus() && !text().isEmpty()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text()).adjusted(-1, 0, 1, 0);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
  }
}

// The whole button answers the mouse, caption included, however many lines
// the caption takes.
bool COptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

CSliderCtrl::CSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setTickPosition(QSlider::NoTicks); }

void CSliderCtrl::mouseReleaseEvent(QMouseEvent* e) {
  QSlider::mouseReleaseEvent(e);
  emit releasedCapture();
}

void CheckRadioInGroup(QAbstractButton* clicked, std::initializer_list<QAbstractButton*> group) {
  for (QAbstractButton* b : group)
    if (b) b->setChecked(b == clicked);
}
