// Costs of the navigation bar: a full paint of a folder of 200 items, the
// hover, highlight and pulse repaints (time and the pixels they touch), and
// the folder slide with the program's delay.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>

#include "navbar/ImageList.h"
#include "navbar/NavBarCtrl.h"

namespace {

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
    bar.Create(QRect(0, 0, 200, 700), nullptr, 1, NBS_DRAGITEMS | NBS_ANIMATE | (small ? unsigned(NBS_SMALLICONS) : 0u));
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
BENCHMARK(BM_FullPaint200Items)->Arg(0)->Arg(1)->ArgName("small")->Unit(benchmark::kMicrosecond);

// A whole repaint of the bar on the screen: buffer rebuilt and copied.
void BM_FullRepaint200Items(benchmark::State& state) {
  Bar b(false);
  for (auto _ : state) {
    b.bar.SetFolderName(7, "Folder 7");  // marks the buffer for a rebuild
    b.bar.repaint();
  }
}
BENCHMARK(BM_FullRepaint200Items)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_FolderHighlight)->Unit(benchmark::kMicrosecond);

void BM_PulseTick(benchmark::State& state) {
  Bar b(false);
  b.bar.SetSelectionPulse(1000000);
  // Select item 2 as a click would.
  QMouseEvent press(QEvent::MouseButtonPress, b.bar.GetIconRect(2).q().center(), b.bar.mapToGlobal(b.bar.GetIconRect(2).q().center()),
                    Qt::LeftButton, Qt::LeftButton, {});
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
BENCHMARK(BM_PulseTick)->Unit(benchmark::kMicrosecond);

// The slide from folder 0 to 1 with the program's 20 ms a step.
void BM_Slide(benchmark::State& state) {
  Bar b(false);
  b.bar.resize(200, 500);
  QCoreApplication::processEvents();
  b.bar.slideDelay = int(state.range(0));
  int steps = 0;
  for (auto _ : state) {
    b.bar.SelectFolder(1);
    steps = b.bar.GetLastSlideSteps();
    b.bar.SelectFolder(0);
    QCoreApplication::processEvents();
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_Slide)->Arg(0)->Arg(20)->ArgName("delay")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

