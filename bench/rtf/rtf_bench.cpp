// RTF reader and writer throughput, and the time to load a lesson into the
// box, on a generated 1 MB lesson with tables and pictures.
//   rtf_bench [benchmark flags]
//   rtf_bench --write-lesson FILE [--text-only] [--mb N]   writes the lesson (1 MB unless N) for compare.sh
//   rtf_bench --write-fonts FILE N                 writes a file whose font table has N entries
//   rtf_bench --grab FILE OUT.png                 shows FILE in a reading box, grabbed
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <QFile>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lesson_gen.h"
#include "widgets/RtfEdit.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

const QByteArray& lesson() {
  static const QByteArray l = lessongen::generate(1 << 20);
  return l;
}

void BM_ReadPlainText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rtf::PlainText(lesson()));
  state.SetBytesProcessed(state.iterations() * lesson().size());
}
BENCHMARK(BM_ReadPlainText)->Unit(benchmark::kMillisecond);

// A font table of n entries, as some converters write one font per run, and
// a line of text in the last font.
QByteArray fontTableFile(int n) {
  QByteArray r = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl";
  for (int i = 0; i < n; ++i)
    r += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (i % 2 ? "134" : "0") + " Font " +
         QByteArray::number(i) + ";}";
  r += "}\r\n\\pard\\f" + QByteArray::number(n - 1) + " text\\par}";
  return r;
}

// Reading grows with the number of fonts, not with its square.
void BM_FontTable(benchmark::State& state) {
  const QByteArray file = fontTableFile(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rtf::PlainText(file));
  state.SetBytesProcessed(state.iterations() * file.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FontTable)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReadIntoDocument(benchmark::State& state) {
  for (auto _ : state) {
    QTextDocument doc;
    rtf::ReadIntoDocument(lesson(), doc);
    benchmark::DoNotOptimize(doc.characterCount());
  }
  state.SetBytesProcessed(state.iterations() * lesson().size());
}
BENCHMARK(BM_ReadIntoDocument)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  QTextDocument doc;
  rtf::ReadIntoDocument(lesson(), doc);
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray out = rtf::Write(doc);
    bytes += out.size();
    benchmark::DoNotOptimize(out.constData());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

// SetRtf on a shown box, then the whole text laid out into screen lines.
void BM_LoadIntoBox(benchmark::State& state) {
  CRtfEdit box;
  box.resize(660, 540);
  box.SetReadOnly(true);
  box.show();
  for (auto _ : state) {
    box.SetRtf(lesson());
    benchmark::DoNotOptimize(box.GetLineCount());
  }
  state.SetBytesProcessed(state.iterations() * lesson().size());
}
BENCHMARK(BM_LoadIntoBox)->Unit(benchmark::kMillisecond);

// SetRtf on a shown box and the first paint: what the user waits for.
void BM_LoadAndPaint(benchmark::State& state) {
  CRtfEdit box;
  box.resize(660, 540);
  box.SetReadOnly(true);
  box.show();
  for (auto _ : state) {
    box.SetRtf(lesson());
    benchmark::DoNotOptimize(box.grab());
  }
  state.SetBytesProcessed(state.iterations() * lesson().size());
}
BENCHMARK(BM_LoadAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "--write-lesson") == 0) {
    bool textOnly = false;
    qsizetype mb = 1;
    for (int i = 3; i < argc; ++i) {
      if (std::strcmp(argv[i], "--text-only") == 0) textOnly = true;
      if (std::strcmp(argv[i], "--mb") == 0 && i + 1 < argc) mb = std::max(1, std::atoi(argv[++i]));
    }
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    return f.write(lessongen::generate(mb << 20, !textOnly)) > 0 ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--write-fonts") == 0) {
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    return f.write(fontTableFile(std::max(1, std::atoi(argv[3])))) > 0 ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--grab") == 0) {
    // Renders an RTF file in a reading box, to look at: --grab FILE OUT.png
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    CRtfEdit box;
    box.resize(640, 720);
    box.SetReadOnly(true);
    ApplyReadingStyle(box);
    box.SetRtf(in.readAll());
    box.show();
    QApplication::processEvents();
    return box.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--profile-load") == 0) {
    // Where the time of a load goes: reading, first paint, whole layout.
    CRtfEdit box;
    box.resize(660, 540);
    box.show();
    QElapsedTimer t;
    for (int k = 0; k < 3; ++k) {
      t.start();
      box.SetRtf(lesson());
      const qint64 read = t.elapsed();
      box.grab();
      const qint64 paint = t.elapsed();
      const int lines = box.GetLineCount();
      const qint64 all = t.elapsed();
      std::printf("SetRtf %lld ms, first paint %lld ms, whole layout %lld ms (%d lines)\n", read,
                  paint - read, all - paint, lines);
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
