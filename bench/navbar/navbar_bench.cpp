// Costs of the navigation bar: a full paint of a folder of 200 items, the
// hover, highlight and pulse repaints (time and the pixels they touch), and
// the folder slide with the program's delay at a maximised window's height.
// Every benchmark runs several times and reports the median (with the mean,
// the spread and the extremes beside it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "navbar/FolderTree.h"
#include "navbar/ImageList.h"
#include "navbar/NavBarCtrl.h"

namespace {

constexpr int kRuns = 7;

// Runs a benchmark kRuns times and reports only the statistics over the runs.
void Medians(benchmark::internal::Benchmark* b) {
  b->Repetitions(kRuns)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min",
                          [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max",
                          [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

CImageList Icons(int cell) {
  CImageList list(QSize(cell, cell));
  for (int i = 0; i < 4; ++i) {
    QPixmap pm(cell, cell);
    pm.fill(QColor::fromHsv(i * 80, 200, 200));
    list.Add(pm);
  }
  return list;
}

// Counts the pixels the bar repaints.
class PaintArea : public QObject {
 public:
  explicit PaintArea(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += qint64(r.width()) * r.height();
      ++paints;
    }
    return false;
  }
  qint64 pixels = 0;
  qint64 paints = 0;
};

struct Bar {
  explicit Bar(bool small) : large(Icons(32)), smallList(Icons(16)) {
    bar.Create(QRect(0, 0, 200, 700), nullptr, 1,
               NBS_DRAGITEMS | NBS_ANIMATE | (small ? unsigned(NBS_SMALLICONS) : 0u));
    bar.SetImageList(&large, NBIL_LARGE);
    bar.SetImageList(&smallList, NBIL_SMALL);
    for (int f = 0; f < 8; ++f) bar.AppendFolder("Folder " + QByteArray::number(f));
    for (int i = 0; i < 200; ++i) bar.InsertItem(0, -1, "Lesson item " + QByteArray::number(i), i % 4);
    bar.InsertItem(1, -1, "X", 0);
    bar.slideDelay = -1;
    bar.SelectFolder(0);
    bar.show();
    QCoreApplication::processEvents();
  }
  CImageList large, smallList;
  CNavBarCtrl bar;
};

void BM_FullPaint200Items(benchmark::State& state) {
  Bar b(state.range(0) != 0);
  QImage img(b.bar.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    b.bar.RenderFull(img);
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_FullPaint200Items)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("small")
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Medians);

// A whole repaint of the bar on the screen: buffer rebuilt and copied.
void BM_FullRepaint200Items(benchmark::State& state) {
  Bar b(false);
  for (auto _ : state) {
    b.bar.SetFolderName(7, "Folder 7");  // marks the buffer for a rebuild
    b.bar.repaint();
  }
}
BENCHMARK(BM_FullRepaint200Items)->Unit(benchmark::kMicrosecond)->Apply(Medians);

// Hover frames, a folder highlight and the pulse: time and pixels per step.
void BM_HoverFrame(benchmark::State& state) {
  Bar b(false);
  PaintArea area(&b.bar);
  int i = 0;
  for (auto _ : state) {
    b.bar.SetHotItem(i++ % 5, false);
    QCoreApplication::processEvents();
  }
  state.counters["pixels/step"] = benchmark::Counter(double(area.pixels) / state.iterations());
  state.counters["bar pixels"] = 200 * 700;
}
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMicrosecond)->Apply(Medians);

void BM_FolderHighlight(benchmark::State& state) {
  Bar b(false);
  PaintArea area(&b.bar);
  int i = 0;
  for (auto _ : state) {
    b.bar.SetHotFolder(1 + i++ % 7);
    QCoreApplication::processEvents();
  }
  state.counters["pixels/step"] = benchmark::Counter(double(area.pixels) / state.iterations());
}
BENCHMARK(BM_FolderHighlight)->Unit(benchmark::kMicrosecond)->Apply(Medians);

void BM_PulseTick(benchmark::State& state) {
  Bar b(false);
  b.bar.SetSelectionPulse(1000000);
  // Select item 2 as a click would.
  QMouseEvent press(QEvent::MouseButtonPress, b.bar.GetIconRect(2).q().center(),
                    b.bar.mapToGlobal(b.bar.GetIconRect(2).q().center()), Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, b.bar.GetIconRect(2).q().center(),
                      b.bar.mapToGlobal(b.bar.GetIconRect(2).q().center()), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(&b.bar, &press);
  QApplication::sendEvent(&b.bar, &release);
  QCoreApplication::processEvents();
  PaintArea area(&b.bar);
  for (auto _ : state) {
    b.bar.OnTimer(3);
    QCoreApplication::processEvents();
  }
  state.counters["pixels/tick"] = benchmark::Counter(double(area.pixels) / state.iterations());
  state.counters["paints/tick"] = benchmark::Counter(double(area.paints) / state.iterations());
}
BENCHMARK(BM_PulseTick)->Unit(benchmark::kMicrosecond)->Apply(Medians);

// The bar as a maximised window on a 1920 x 1080 screen holds it: the screen
// less the caption (19), the frame's band (22), the menu bar (19), the
// bottom border (4), the splitter's top band (8) and the bar's edge (2), one
// seventh of the width. The program's catalogue: folders 0 and 7 of items,
// 1 to 6 lesson trees.
constexpr int kMaximisedBarWidth = 1920 / 7 - 2;
constexpr int kMaximisedBarHeight = 1080 - 19 - 22 - 19 - 4 - 8 - 2;

struct CatalogueBar {
  CatalogueBar() : large(Icons(32)), smallList(Icons(16)) {
    bar.Create(QRect(0, 0, kMaximisedBarWidth, kMaximisedBarHeight), nullptr, 1, NBS_DRAGITEMS | NBS_ANIMATE);
    bar.SetImageList(&large, NBIL_LARGE);
    bar.SetImageList(&smallList, NBIL_SMALL);
    for (int f = 0; f < 8; ++f) {
      const QByteArray name = "Folder " + QByteArray::number(f);
      if (f == 0 || f == 7) {
        bar.AppendFolder(name);
        for (int i = 0; i < 8; ++i) bar.InsertItem(f, -1, "Lesson item " + QByteArray::number(i), i % 4);
        continue;
      }
      auto* tree = new CFolderTree;
      tree->Create(QRect(), &bar, 1010);
      tree->SetImageList(&smallList);
      for (int r = 0; r < 2; ++r) {
        QTreeWidgetItem* root = tree->InsertItem("Root " + QByteArray::number(r), 0, 0);
        for (int e = 0; e < 40; ++e) tree->InsertItem("Lesson " + QByteArray::number(e), 1, 1, root);
        root->setExpanded(true);
      }
      bar.AppendFolderWindow(name, tree);
    }
    bar.slideDelay = -1;
    bar.SelectFolder(0);
    bar.show();
    QCoreApplication::processEvents();
  }
  CImageList large, smallList;
  CNavBarCtrl bar;
};

// A slide there and back per iteration with the given pause per step (the
// program's is 20 ms): its time, the steps of both slides and the time per step.
void BM_Slide(benchmark::State& state) {
  CatalogueBar b;
  const int from = int(state.range(1)), to = int(state.range(2));
  b.bar.SelectFolder(from);
  QCoreApplication::processEvents();
  b.bar.slideDelay = int(state.range(0));
  qint64 steps = 0;
  QElapsedTimer clock;
  qint64 ns = 0;
  for (auto _ : state) {
    clock.start();
    b.bar.SelectFolder(to);
    steps += b.bar.GetLastSlideSteps();
    b.bar.SelectFolder(from);
    steps += b.bar.GetLastSlideSteps();
    ns += clock.nsecsElapsed();
    QCoreApplication::processEvents();
  }
  state.counters["steps"] = benchmark::Counter(double(steps) / double(state.iterations()));
  state.counters["ms/step"] = benchmark::Counter(steps ? double(ns) / 1e6 / double(steps) : 0.0);
  state.counters["bar height"] = kMaximisedBarHeight;
}
BENCHMARK(BM_Slide)
    ->ArgNames({"delay", "from", "to"})
    ->Args({0, 0, 1})
    ->Args({0, 0, 7})
    ->Args({20, 0, 1})
    ->Args({20, 0, 7})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Apply(Medians);

}  // namespace
