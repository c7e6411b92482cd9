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
  // How a drill marks the option after a pick: the picked option right or
  // wrong, and beside a wrong pick the right one. A marked button is drawn
  // on a green or red ground with a tick or a cross at its right end.
  enum class Mark { None, Right, Wrong, Answer };
  explicit COptionButton(QWidget* parent = nullptr);

  Mark mark() const { return m_mark; }
  void setMark(Mark mark);
  static QColor MarkColor(Mark mark);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  Mark m_mark = Mark::None;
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
