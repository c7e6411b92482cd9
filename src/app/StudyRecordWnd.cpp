/*
 * Shows a study record as a dialog: a shaded calendar, the weakest lessons, charts and a tree of
 * untouched lessons. The constructor computes m_record first, and the helpers that build the parts
 * read from it, so the window is a snapshot that later study does not change. The charts come from
 * a plugin, with a message label in their place when it is unavailable. Choosing a weak lesson
 * hands its page and name to the caller's Opener and closes the dialog, while the export writes
 * the events copied at construction.
 */
#include "app/StudyRecordWnd.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/StudyCharts.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/strings.h"

namespace {

// A lesson of the untouched list: its GBK name, decoded only when the list
// shows it. A module may list a whole index list of any length.
class LessonItem : public QTreeWidgetItem {
 public:
  explicit LessonItem(const QByteArray& lesson) : m_lesson(lesson) {}
  // Both roles are answered from m_lesson because the base item is never given a text. Other roles
  // and columns go to the base class.
  QVariant data(int column, int role) const override {
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) return cp936::toText(m_lesson);
    return QTreeWidgetItem::data(column, role);
  }

 private:
  QByteArray m_lesson;
};

// Cells repeat every kCell + kGap = 17 pixels in both directions.
constexpr int kCell = 14;
constexpr int kGap = 3;
constexpr int kLeft = 22;  // room for the weekday labels
constexpr int kTop = 16;   // room for the month labels

const QColor kShades[5] = {QColor(222, 225, 230), QColor(198, 228, 139), QColor(123, 201, 111),
                           QColor(35, 154, 59), QColor(25, 97, 39)};

}  // namespace

CStudyCalendar::CStudyCalendar(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

// For a Thursday, dayOfWeek is 4, so 3 days back is this week's Monday and another 77 days back is
// the first column.
void CStudyCalendar::SetDays(const QMap<QDate, DayActivity>& days, QDate today) {
  m_days = days;
  m_today = today;
  // The last column holds this week; the grid starts on the Monday 11 weeks before.
  m_firstMonday = today.addDays(-(today.dayOfWeek() - 1)).addDays(-7 * (kWeeks - 1));
  // Only days inside the grid set the scale, so a very busy day from months ago does not pale the
  // weeks on show.
  m_maxEvents = 0;
  for (auto it = days.begin(); it != days.end(); ++it)
    if (it.key() >= m_firstMonday && it.key() <= today) m_maxEvents = std::max(m_maxEvents, it->events);
  update();
}

QDate CStudyCalendar::CellDate(int column, int row) const { return m_firstMonday.addDays(7 * column + row); }

// Rounds n * 4 / m_maxEvents up. With a busiest day of 10 events, 1 gives 13 / 10 = level 1, 3
// gives 21 / 10 = level 2 and 8 gives 41 / 10 = level 4. The clamp matters for dates outside the
// grid, which may have more events than m_maxEvents.
int CStudyCalendar::Level(QDate d) const {
  const int n = m_days.value(d).events;
  if (n <= 0 || m_maxEvents <= 0) return 0;
  // Quarters of the busiest day: every day with study is at least level 1.
  return std::clamp((n * 4 + m_maxEvents - 1) / m_maxEvents, 1, 4);
}

// The 18 pixels below the grid hold the legend, which starts 4 pixels down and is 10 high. The
// whole comes to 226 by 153.
QSize CStudyCalendar::sizeHint() const {
  return {kLeft + kWeeks * (kCell + kGap), kTop + 7 * (kCell + kGap) + 18};
}

QRect CStudyCalendar::cellRect(int column, int row) const {
  return {kLeft + column * (kCell + kGap), kTop + row * (kCell + kGap), kCell, kCell};
}

void CStudyCalendar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont small = font();
  small.setPixelSize(10);
  p.setFont(small);
  p.setPen(QColor(100, 100, 100));
  // Only alternate rows are named; the empty strings keep the array index equal to the row.
  const QString weekdays[7] = {
      LoadString(IDS_CAL_MONDAY), {}, LoadString(IDS_CAL_WEDNESDAY), {}, LoadString(IDS_CAL_FRIDAY), {}, {}};
  for (int r = 0; r < 7; ++r)
    if (!weekdays[r].isEmpty())
      p.drawText(QRect(0, cellRect(0, r).top(), kLeft - 4, kCell), Qt::AlignRight | Qt::AlignVCenter,
                 weekdays[r]);
  int lastMonth = -1;
  // Starting at -3 lets column 0 take a label. lastMonth changes only when a name is drawn, so a
  // name that is too close is put off, not lost: with a label at column 0 and a new month at
  // column 2, the name appears at column 3.
  int lastLabel = -3;
  for (int c = 0; c < kWeeks; ++c) {
    const QDate monday = CellDate(c, 0);
    // A month is named above its first week, unless that is too close to the last name.
    if (monday.month() != lastMonth && c - lastLabel >= 3) {
      lastLabel = c;
      p.setPen(QColor(100, 100, 100));
      p.drawText(QRect(cellRect(c, 0).left(), 0, 40, kTop - 2), Qt::AlignLeft | Qt::AlignBottom,
                 LoadString(IDS_CAL_MONTH).arg(monday.month()));
      lastMonth = monday.month();
    }
    for (int r = 0; r < 7; ++r) {
      const QDate d = CellDate(c, r);
      // The rest of the current week stays blank, so days still to come do not look like days
      // without study.
      if (d > m_today) continue;
      p.setPen(d == m_today ? QPen(QColor(60, 60, 60), 1) : Qt::NoPen);
      p.setBrush(kShades[Level(d)]);
      // The half-pixel inset puts today's one-pixel outline on pixel centres, where antialiasing
      // keeps it sharp.
      p.drawRoundedRect(QRectF(cellRect(c, r)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
  }
  // The legend: "少" five shades "多".
  const int y = kTop + 7 * (kCell + kGap) + 4;
  // The legend is placed from the right edge: five swatches 12 pixels apart, then 20 pixels for
  // the closing word.
  int x = width() - 5 * (10 + 2) - 20;
  p.setPen(QColor(100, 100, 100));
  p.drawText(QRect(x - 18, y, 16, 10), Qt::AlignRight | Qt::AlignVCenter, LoadString(IDS_CAL_FEWER));
  for (int i = 0; i < 5; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(kShades[i]);
    p.drawRoundedRect(QRectF(x + i * 12, y, 10, 10), 2, 2);
  }
  p.setPen(QColor(100, 100, 100));
  p.drawText(QRect(x + 5 * 12 + 2, y, 16, 10), Qt::AlignLeft | Qt::AlignVCenter, LoadString(IDS_CAL_MORE));
}

// Finds the cell under the pointer with the same cellRect that painting uses, so the tip and the
// drawing cannot drift apart.
bool CStudyCalendar::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    for (int c = 0; c < kWeeks; ++c)
      for (int r = 0; r < 7; ++r)
        if (cellRect(c, r).contains(help->pos()) && CellDate(c, r) <= m_today) {
          const QDate d = CellDate(c, r);
          const DayActivity a = m_days.value(d);
          QString text = d.toString(QStringLiteral("yyyy-MM-dd")) + LoadString(IDS_CAL_DATE_COLON);
          text += a.events ? LoadString(IDS_CAL_SESSIONS).arg(a.events) : LoadString(IDS_CAL_NO_STUDY);
          // Less than a minute of listening is left out of the tip.
          if (a.minutes >= 1) text += LoadString(IDS_CAL_LISTENING).arg(qRound(a.minutes));
          QToolTip::showText(help->globalPos(), text, this);
          return true;
        }
    // Between cells or over a future day, an earlier tip is taken down so that it does not linger
    // with the wrong date.
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

// m_record must be filled before the first widget is made, since summaryText, makeWeakList and the
// tab builders read it. The events are kept as well, because the export needs them in full and the
// record holds only results.
CStudyRecordWnd::CStudyRecordWnd(const QByteArray& user, const history::ReadResult& history,
                                 const QList<StudyModule>& modules, Opener open, QWidget* parent)
    : QDialog(parent), m_user(user), m_events(history.events), m_open(std::move(open)) {
  setWindowTitle(LoadString(IDS_RECORD_TITLE).arg(cp936::toText(user)));
  m_record = ComputeStudyRecord(history, modules);

  auto* layout = new QVBoxLayout(this);
  m_summary = new QLabel(summaryText(), this);
  m_summary->setWordWrap(true);
  layout->addWidget(m_summary);

  auto* top = new QHBoxLayout;
  auto* calBox = new QGroupBox(LoadString(IDS_RECORD_CALENDAR), this);
  auto* calLayout = new QVBoxLayout(calBox);
  m_calendar = new CStudyCalendar(calBox);
  m_calendar->SetDays(m_record.days, QDate::currentDate());
  calLayout->addWidget(m_calendar);
  top->addWidget(calBox);
  top->addWidget(makeWeakList(), 1);
  layout->addLayout(top);

  // The two calls below add their pages to m_tabs, so it has to exist first; their order is the
  // order of the tabs.
  m_tabs = new QTabWidget(this);
  addChartTabs();
  addUntouchedTab();
  layout->addWidget(m_tabs, 1);

  auto* buttons = new QHBoxLayout;
  auto* exportButton = new QPushButton(LoadString(IDS_EXPORT_CSV), this);
  exportButton->setEnabled(!m_events.isEmpty());
  connect(exportButton, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getSaveFileName(this, LoadString(IDS_EXPORT_TITLE),
                                                      cp936::toText(m_user) + LoadString(IDS_EXPORT_SUFFIX),
                                                      LoadString(IDS_CSV_FILTER));
    // An empty name means the user cancelled.
    if (!name.isEmpty()) ExportCsv(name);
  });
  auto* close = new QPushButton(LoadString(IDS_CLOSE), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(exportButton);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  resize(820, 640);
}

QString CStudyRecordWnd::summaryText() const {
  QString text;
  if (m_record.eventCount == 0) {
    text = LoadString(IDS_RECORD_EMPTY);
  } else {
    // Counts study days in the 84 days ending today: a day 83 days back counts, one 84 days back
    // does not. The event count beside it covers the whole history.
    int daysInWindow = 0;
    const QDate today = QDate::currentDate();
    for (auto it = m_record.days.begin(); it != m_record.days.end(); ++it)
      if (it.key().daysTo(today) < 7 * CStudyCalendar::kWeeks) ++daysInWindow;
    text = LoadString(IDS_RECORD_DAYS).arg(daysInWindow).arg(m_record.eventCount);
  }
  if (m_record.skipped > 0) text += LoadString(IDS_RECORD_SKIPPED).arg(m_record.skipped);
  return text;
}

// The speed axis starts from a top of 100 and grows in steps of 50: a highest rate of 237 gives
// ceil(4.74) * 50 = 250. Both rate series are searched, so neither runs off the chart.
void CStudyRecordWnd::addChartTabs() {
  double maxRate = 100;
  for (const QPointF& pt : m_record.chosenRates + m_record.reachedRates) maxRate = std::max(maxRate, pt.y());
  m_drillChart = makeChart(LoadString(IDS_CHART_DRILL), QStringLiteral("%"),
                           {{LoadString(IDS_SERIES_DRILL), m_record.drillScores}}, 100);
  m_tabs->addTab(m_drillChart, LoadString(IDS_TAB_DRILL));
  m_dictationChart = makeChart(LoadString(IDS_CHART_DICTATION), QStringLiteral("%"),
                               {{LoadString(IDS_SERIES_DICTATION), m_record.dictationAccuracy}}, 100);
  m_tabs->addTab(m_dictationChart, LoadString(IDS_TAB_DICTATION));
  // The order of the series matters: chosenRatePoints reads series 0 and reachedRatePoints series
  // 1.
  m_speedChart = makeChart(LoadString(IDS_CHART_SPEED), LoadString(IDS_UNIT_WPM),
                           {{LoadString(IDS_SERIES_CHOSEN), m_record.chosenRates},
                            {LoadString(IDS_SERIES_REACHED), m_record.reachedRates}},
                           std::ceil(maxRate / 50) * 50);
  m_tabs->addTab(m_speedChart, LoadString(IDS_TAB_SPEED));
}

void CStudyRecordWnd::addUntouchedTab() {
  m_untouched = new QTreeWidget(this);
  m_untouched->setHeaderHidden(true);
  int untouchedTotal = 0;
  for (const StudyModule& m : m_record.untouched) {
    // Finished modules get no row; when that leaves no lesson at all, a single message row fills
    // the tree.
    if (m.lessons.isEmpty()) continue;
    auto* item = new QTreeWidgetItem(m_untouched,
                                     {LoadString(IDS_UNTOUCHED_MODULE).arg(m.name).arg(m.lessons.size())});
    QList<QTreeWidgetItem*> lessons;
    lessons.reserve(m.lessons.size());
    for (const StudyLesson& l : m.lessons) lessons.append(new LessonItem(l.lesson));
    // Adding the children in one call tells the tree of one insertion instead of one per lesson,
    // which counts for very long modules.
    item->addChildren(lessons);
    untouchedTotal += m.lessons.size();
  }
  if (untouchedTotal == 0) new QTreeWidgetItem(m_untouched, {LoadString(IDS_ALL_TOUCHED)});
  m_tabs->addTab(m_untouched, LoadString(IDS_TAB_UNTOUCHED).arg(untouchedTotal));
}

// Builds one grid row per weak lesson in the record's order, so m_openButtons[i] belongs to
// m_record.weakest[i]. Without results the box holds just a message and m_openButtons stays empty.
QWidget* CStudyRecordWnd::makeWeakList() {
  auto* box = new QGroupBox(LoadString(IDS_WEAKEST), this);
  auto* grid = new QGridLayout(box);
  if (m_record.weakest.isEmpty()) {
    auto* none = new QLabel(LoadString(IDS_WEAKEST_NONE), box);
    none->setWordWrap(true);
    grid->addWidget(none, 0, 0);
    return box;
  }
  int row = 0;
  for (const WeakLesson& w : m_record.weakest) {
    grid->addWidget(new QLabel(StudyPageName(w.lesson.page), box), row, 0);
    auto* name = new QLabel(cp936::toText(w.lesson.lesson), box);
    // The tip repeats the name in case the column is too narrow for it.
    name->setToolTip(name->text());
    grid->addWidget(name, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("%1%").arg(qRound(w.score * 100)), box), row, 2);
    grid->addWidget(new QLabel(QDateTime::fromSecsSinceEpoch(w.time).toString(QStringLiteral("MM-dd")), box),
                    row, 3);
    auto* open = new QPushButton(LoadString(IDS_OPEN), box);
    // The lambda runs long after this loop has ended, so it captures its own copy of the lesson.
    const StudyLesson lesson = w.lesson;
    connect(open, &QPushButton::clicked, this, [this, lesson] {
      // Calling an empty std::function would throw, hence the test. The dialog closes either way,
      // after the lesson has been asked for.
      if (m_open) m_open(lesson.page, lesson.lesson);
      accept();
    });
    grid->addWidget(open, row, 4);
    m_openButtons.append(open);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return box;
}

// Returns a child of this window in both cases, so addChartTabs can add a tab without knowing
// whether the plugin loaded.
QWidget* CStudyRecordWnd::makeChart(const QString& title, const QString& unit,
                                    const QList<ChartSeries>& series, double maxY) {
  if (const ChartBackend* b = charts::Backend()) {
    // content lives only until this function returns, so the plugin must copy whatever the chart
    // keeps.
    ChartContent content;
    content.title = title;
    content.unit = unit;
    content.dateTitle = LoadString(IDS_CHART_DATE);
    content.series = series;
    content.maxY = maxY;
    content.emptyDays = 7 * CStudyCalendar::kWeeks;
    return b->makeChart(content, this);
  }
  // Without the chart plugin the rest of the record still works.
  auto* missing = new QLabel(LoadString(IDS_NO_CHARTS).arg(charts::Error()), this);
  missing->setWordWrap(true);
  missing->setAlignment(Qt::AlignCenter);
  return missing;
}

// Without a plugin the chart pointers refer to message labels, so the table is checked before a
// widget is passed to it.
QList<QPointF> CStudyRecordWnd::chartPoints(const QWidget* chart, int series) {
  const ChartBackend* b = charts::Backend();
  return b && chart ? b->seriesPoints(chart, series) : QList<QPointF>();
}

bool CStudyRecordWnd::ExportCsv(const QString& fileName) {
  QSaveFile f(fileName);
  // QSaveFile writes to a temporary file and replaces the target only in commit. If a step fails,
  // the ones after it are skipped and a file already under that name keeps its old content.
  if (f.open(QIODevice::WriteOnly) && f.write(HistoryCsv(m_events)) >= 0 && f.commit()) return true;
  // Passing both texts to one arg call fills them in a single pass, so a file name containing %2
  // is not taken for a placeholder.
  AfxMessageBox(LoadString(IDS_CANNOT_WRITE).arg(fileName, f.errorString()), MsgIcon::Stop);
  return false;
}
