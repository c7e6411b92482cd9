// The study record's charts on Qt Charts: a line series with its points
// shown for each series, a date axis and a value axis.
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "app/StudyCharts.h"

namespace {

// Both axes go into the chart before the series, and each series is added before it is attached,
// because attachAxis needs both in the same chart. The chart owns its axes and series, the view
// owns the chart, and a non-null parent owns the view.
QWidget* MakeChart(const ChartContent& content, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(content.title);
  chart->legend()->setVisible(content.series.size() > 1);
  auto* x = new QDateTimeAxis;
  x->setFormat(QStringLiteral("MM-dd"));
  x->setTitleText(content.dateTitle);
  auto* y = new QValueAxis;
  y->setRange(0, content.maxY);
  y->setLabelFormat(QStringLiteral("%d"));
  y->setTitleText(content.unit);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Milliseconds since the epoch; 0 in first means no point seen yet.
  qint64 first = 0, last = 0;
  for (const ChartSeries& s : content.series) {
    auto* line = new QLineSeries(chart);
    line->setName(s.name);
    line->append(s.points);
    line->setPointsVisible(true);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    for (const QPointF& pt : s.points) {
      const auto t = qint64(pt.x());
      if (!first || t < first) first = t;
      last = std::max(last, t);
    }
  }
  // With no points the axis ends now and starts emptyDays earlier.
  if (!first) {
    const QDateTime now = QDateTime::currentDateTime();
    x->setRange(now.addDays(-content.emptyDays), now);
  } else {
    // A day on either side, so that a single point is not on the frame.
    x->setRange(QDateTime::fromMSecsSinceEpoch(first).addDays(-1),
                QDateTime::fromMSecsSinceEpoch(last).addDays(1));
  }
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

// The index follows the order in which MakeChart added the series. A null or foreign widget, or an
// index out of range, gives an empty list.
QList<QPointF> SeriesPoints(const QWidget* chart, int series) {
  const auto* view = qobject_cast<const QChartView*>(chart);
  if (!view || !view->chart()) return {};
  const QList<QAbstractSeries*> all = view->chart()->series();
  if (series < 0 || series >= all.size()) return {};
  const auto* line = qobject_cast<const QLineSeries*>(all[series]);
  return line ? line->points() : QList<QPointF>();
}

const ChartBackend kBackend{kChartBackendVersion, &MakeChart, &SeriesPoints};

}  // namespace

// C linkage keeps the symbol name plain for lookup by name. The pointer is to a constant of this
// module, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const ChartBackend* dravik_chart_backend() {
  return &kBackend;
}
