#pragma once
// The main window's splitter: one row, two panes side by side, flat 4-pixel
// bars, an 8-pixel band along the top with an etched line, and an inverted
// tracker while the bar is dragged.
#include <QSplitter>

class CFrameSplitter : public QSplitter {
  Q_OBJECT
 public:
  static constexpr int kBarWidth = 4;
  static constexpr int kTopBand = 8;

  explicit CFrameSplitter(QWidget* parent = nullptr);
  ~CFrameSplitter() override;

  // Sets the ideal widths of the two columns and lays the panes out again:
  // the first gets its width, the second the rest.
  void SetColumnWidths(int first, int second);
  // Where the tracker is while the bar is dragged (empty otherwise).
  QRect trackerRect() const { return m_tracker; }
  QWidget* trackerWindow() const { return m_trackerWidget; }

 protected:
  QSplitterHandle* createHandle() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class FrameSplitterHandle;
  void setTracker(const QRect& r);
  QRect m_tracker;
  QWidget* m_trackerWidget = nullptr;  // shows the inverted picture under the tracker
};
