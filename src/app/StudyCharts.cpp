/*
 * Keeps the chart plugin's table in one function-local static, so it is constructed on first use
 * and Backend, Error and LoadMs speak of the same load.
 */
#include "app/StudyCharts.h"

#include "platform/plugins.h"

namespace charts {

namespace {

PluginTable<ChartBackend, kChartBackendVersion>& Plugin() {
  static PluginTable<ChartBackend, kChartBackendVersion> plugin("libdravik-charts.so",
                                                                DRAVIK_CHART_BACKEND_SYMBOL, "chart");
  return plugin;
}

}  // namespace

const ChartBackend* Backend() { return Plugin().Get(); }
QString Error() { return Plugin().Error(); }
double LoadMs() { return Plugin().LoadMs(); }

}  // namespace charts
