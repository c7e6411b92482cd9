#pragma once
// The "学习记录" window: for the signed-in user, a calendar of the last 12
// weeks of study, charts of drill scores, dictation accuracy and reading
// speed, the lessons not yet touched in each module, and the five lessons
// with the weakest last result, each with a button that opens it in its page.
#include <QDialog>
#include <QPointF>
#include <functional>

#include "app/StudyRecord.h"

class QLabel;
class QTreeWidget;
class QPushButton;
class QTabWidget;
struct ChartSeries;

// The study days as a grid: a column a week (oldest on the left), a row a
// weekday from Monday, each cell shaded by the number of events that day.
class CStudyCalendar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWeeks = 12;
  explicit CStudyCalendar(QWidget* parent = nullptr);
  void SetDays(const QMap<QDate, DayActivity>& days, QDate today);
  // The date of a cell (column 0 to 11, row 0 to 6).
  QDate CellDate(int column, int row) const;
  // The shade level of a date, 0 (no study) to 4 (the busiest days).
  int Level(QDate d) const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QRect cellRect(int column, int row) const;
  QMap<QDate, DayActivity> m_days;
  QDate m_firstMonday;
  QDate m_today;
  int m_maxEvents = 0;
};

class CStudyRecordWnd : public QDialog {
  Q_OBJECT
 public:
  using Opener = std::function<void(int page, const QByteArray& lesson)>;
  CStudyRecordWnd(const QByteArray& user, const history::ReadResult& history,
                  const QList<StudyModule>& modules, Opener open, QWidget* parent = nullptr);

  const StudyRecord& record() const { return m_record; }
  // The points the charts show, read back from the charts themselves; empty
  // when the chart plugin could not be loaded (a message stands in for them).
  QList<QPointF> drillPoints() const { return chartPoints(m_drillChart, 0); }
  QList<QPointF> dictationPoints() const { return chartPoints(m_dictationChart, 0); }
  QList<QPointF> chosenRatePoints() const { return chartPoints(m_speedChart, 0); }
  QList<QPointF> reachedRatePoints() const { return chartPoints(m_speedChart, 1); }
  CStudyCalendar* calendar() const { return m_calendar; }
  QTreeWidget* untouchedTree() const { return m_untouched; }
  QLabel* summary() const { return m_summary; }
  QList<QPushButton*> openButtons() const { return m_openButtons; }
  QTabWidget* tabs() const { return m_tabs; }

  // Writes the history as CSV to a file the user chose; false (after a
  // message) when it cannot be written.
  bool ExportCsv(const QString& fileName);

 private:
  QString summaryText() const;
  void addChartTabs();
  void addUntouchedTab();
  QWidget* makeWeakList();
  QWidget* makeChart(const QString& title, const QString& unit, const QList<ChartSeries>& series,
                     double maxY);
  static QList<QPointF> chartPoints(const QWidget* chart, int series);

  QByteArray m_user;
  QList<history::Event> m_events;
  StudyRecord m_record;
  Opener m_open;
  QLabel* m_summary = nullptr;
  CStudyCalendar* m_calendar = nullptr;
  QTreeWidget* m_untouched = nullptr;
  QTabWidget* m_tabs = nullptr;
  QWidget* m_drillChart = nullptr;
  QWidget* m_dictationChart = nullptr;
  QWidget* m_speedChart = nullptr;
  QList<QPushButton*> m_openButtons;
};
