#include "app/StudyCharts.h"

#include "platform/plugins.h"

namespace charts {

namespace {

struct Loader {
  bool tried = false;
  const ChartBackend* backend = nullptr;
  QString error;
  double loadMs = -1;
};

Loader& State() {
  static Loader loader;
  return loader;
}

bool IsOurBackend(void* entry) {
  const ChartBackend* b = reinterpret_cast<DravikChartBackendFn>(entry)();
  return b && b->version == kChartBackendVersion;
}

}  // namespace

const ChartBackend* Backend() {
  Loader& s = State();
  if (s.tried) return s.backend;
  s.tried = true;
  const PluginLoad loaded =
      LoadPlugin(QStringLiteral("libdravik-charts.so"), DRAVIK_CHART_BACKEND_SYMBOL, &IsOurBackend);
  if (!loaded.entry) {
    s.error = loaded.error;
    qWarning("Dravik: the chart plugin cannot be loaded: %s", qPrintable(s.error));
    return nullptr;
  }
  s.backend = reinterpret_cast<DravikChartBackendFn>(loaded.entry)();
  s.loadMs = loaded.loadMs;
  return s.backend;
}

QString Error() { return State().error; }
double LoadMs() { return State().loadMs; }

}  // namespace charts
