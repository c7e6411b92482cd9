#pragma once
// The line charts of the study record, drawn by Qt Charts in the plugin
// charts/ (libdravik-charts.so), which the record window loads the first time
// it opens: Qt Charts pulls in OpenGL, and start-up should not map either.
// The interface is Qt Widgets only.
#include <QList>
#include <QPointF>
#include <QString>

class QWidget;

struct ChartSeries {
  QString name;
  QList<QPointF> points;  // x: msecs since 1970, y: the figure
};

struct ChartContent {
  QString title;
  QString unit;       // the y axis' title
  QString dateTitle;  // the x axis' title
  QList<ChartSeries> series;
  double maxY = 100;
  int emptyDays = 84;  // the date range shown when no series has a point
};

// The plugin's table.
struct ChartBackend {
  int version;
  // A chart view of the given content, a child of parent.
  QWidget* (*makeChart)(const ChartContent& content, QWidget* parent);
  // The points the chart's series number `series` holds; empty when chart
  // is not one of these charts or has no such series.
  QList<QPointF> (*seriesPoints)(const QWidget* chart, int series);
};
constexpr int kChartBackendVersion = 1;

extern "C" {
using DravikChartBackendFn = const ChartBackend* (*)();
}
#define DRAVIK_CHART_BACKEND_SYMBOL "dravik_chart_backend"

namespace charts {
// The plugin's table, loading it on the first call; null when it cannot be
// loaded (Error says why).
const ChartBackend* Backend();
QString Error();
// How long loading took, in milliseconds; -1 before.
double LoadMs();
}  // namespace charts
