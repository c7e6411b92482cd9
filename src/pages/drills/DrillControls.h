#pragma once
// Small control classes the drill pages put on their templates' controls.
#include <QRadioButton>
#include <QSlider>
#include <initializer_list>

// An option button: a radio button whose caption wraps over several lines
// and is centred vertically beside the indicator, as a multi-line button
// caption is.
class COptionButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit COptionButton(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;
};

// A trackbar that tells when the mouse lets it go (the capture is released),
// after the position has been set by the press and the drag.
class CSliderCtrl : public QSlider {
  Q_OBJECT
 public:
  explicit CSliderCtrl(QWidget* parent = nullptr);

 signals:
  void releasedCapture();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// Radio buttons of one group as auto radio buttons behave: the clicked one
// is checked and every other one of the group is cleared.
void CheckRadioInGroup(QAbstractButton* clicked, std::initializer_list<QAbstractButton*> group);
