/*
 * Draws option buttons with wrapped captions and coloured answer marks, and adds a release signal
 * to a slider and a helper that keeps one radio button of a group checked. Setting a mark just
 * stores it and asks for a repaint; paintEvent then lays out the indicator, caption and mark by
 * hand.
 */
#include "pages/drills/DrillControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// Qt refuses to uncheck the checked button of an auto-exclusive group, which would stop a page
// from releasing all its options. CheckRadioInGroup does the exclusion instead.
COptionButton::COptionButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

void COptionButton::setMark(Mark mark) {
  if (m_mark == mark) return;
  m_mark = mark;
  update();
}

QColor COptionButton::MarkColor(Mark mark) {
  switch (mark) {
    case Mark::Right: return QColor(214, 240, 214);   // the picked option was right
    case Mark::Wrong: return QColor(248, 212, 208);   // the picked option was wrong
    case Mark::Answer: return QColor(214, 240, 214);  // the right option beside a wrong pick
    case Mark::None: break;
  }
  return QColor();
}

void COptionButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  int markWidth = 0;
  if (m_mark != Mark::None) {
    // Painted first, so that the indicator and caption land on top of the ground.
    p.fillRect(rect(), MarkColor(m_mark));
    const bool cross = m_mark == Mark::Wrong;
    QFont f = font();
    f.setBold(true);
    // Kept between 12 and 20 pixels: a height of 18 gives 14, a height of 40 gives 20.
    f.setPixelSize(qMax(12, qMin(height() - 4, 20)));
    p.setFont(f);
    p.setPen(cross ? QColor(200, 30, 30) : QColor(0, 130, 60));
    // Measured on the cross for both signs, so the caption wraps at the same width beside a tick
    // or a cross.
    markWidth = QFontMetrics(f).horizontalAdvance(QChar(0x2717)) + 8;
    p.drawText(QRect(width() - markWidth, 0, markWidth - 4, height()), Qt::AlignRight | Qt::AlignVCenter,
               QString(QChar(cross ? 0x2717 : 0x2713)));  // ✗ or ✓
    p.setFont(font());
  }
  const QRect ind = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
  QStyleOptionButton io = opt;
  io.rect = QRect(ind.left(), (height() - ind.height()) / 2, ind.width(), ind.height());
  p.drawPrimitive(QStyle::PE_IndicatorRadioButton, io);
  // QRect::right() is left + width - 1, hence the 1 added before the spacing.
  const int textLeft = ind.right() + 1 + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
  const QRect textRect(textLeft, 0, width() - textLeft - 2 - markWidth, height());
  // Also replaces the green or red pen left by the mark.
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
  if (hasFocus() && !text().isEmpty()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text())
                  .adjusted(-1, 0, 1, 0);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
  }
}

// The whole button answers the mouse, caption included, however many lines
// the caption takes.
bool COptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

CSliderCtrl::CSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::NoTicks);
}

void CSliderCtrl::mouseReleaseEvent(QMouseEvent* e) {
  // The base class finishes the drag first, so a slot on releasedCapture reads the final position.
  QSlider::mouseReleaseEvent(e);
  emit releasedCapture();
}

void CheckRadioInGroup(QAbstractButton* clicked, std::initializer_list<QAbstractButton*> group) {
  // Null entries are skipped; a null clicked clears the whole group.
  for (QAbstractButton* b : group)
    if (b) b->setChecked(b == clicked);
}
