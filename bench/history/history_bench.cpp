// Reading a history of up to a million lines, the cost of one append (a
// whole line written and flushed to the disk), which every recorded study
// action pays, and the study record of a module as long as an index list.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/StudyRecord.h"
#include "library/StudyHistory.h"

namespace {

QByteArray MakeHistory(int lines) {
  QByteArray data;
  data.reserve(lines * 48);
  for (int i = 0; i < lines; ++i) {
    history::Event e;
    switch (i % 4) {
      case 0: e = history::DrillEvent("Grammar Drill " + QByteArray::number(i % 40), i % 30, 3, 0); break;
      case 1: e = history::DictationEvent("Dictation " + QByteArray::number(i % 25), 0.8125, 48, 39); break;
      case 2: e = history::SpeedEvent("Speed " + QByteArray::number(i % 12), 250, 231); break;
      default: e = history::SheetEvent("reading", "Reading Practice " + QByteArray::number(i % 30)); break;
    }
    e.time = 1790000000 + i * 60;
    data += history::FormatLine(e);
  }
  return data;
}

void BM_ParseHistory(benchmark::State& state) {
  const QByteArray data = MakeHistory(int(state.range(0)));
  for (auto _ : state) {
    history::ReadResult r = history::Parse(data);
    benchmark::DoNotOptimize(r.events.size());
  }
  state.SetBytesProcessed(state.iterations() * data.size());
  state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_ParseHistory)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// From the file in a user folder, as the study-record window reads it.
void BM_ReadHistoryFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QDir().mkdir("tom_Folder");
  QFile f("tom_Folder/history.txt");
  if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write");
  f.write(MakeHistory(int(state.range(0))));
  f.close();
  for (auto _ : state) benchmark::DoNotOptimize(history::Read("tom").events.size());
  QDir::setCurrent(old);
}
BENCHMARK(BM_ReadHistoryFile)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AppendEvent(benchmark::State& state) {
  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QDir().mkdir("tom_Folder");
  const history::Event e = history::DrillEvent("Grammar Drill 2", 7, 3, 20);
  for (auto _ : state) history::Append("tom", e);
  QDir::setCurrent(old);
}
BENCHMARK(BM_AppendEvent)->Unit(benchmark::kMicrosecond);

// The record of a module of N lessons, one studied: which lessons are left
// untouched (what the study record's window lists).
void BM_UntouchedOfALongModule(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  StudyModule m{QStringLiteral("module"), {}};
  for (int i = 0; i < n; ++i) m.lessons.append({2, "Lesson " + QByteArray::number(i)});
  history::ReadResult h;
  h.events = {history::DrillEvent("Lesson 7", 5, 5, 0)};
  for (auto _ : state) benchmark::DoNotOptimize(ComputeStudyRecord(h, {m}));
  state.counters["lessons"] = n;
}
BENCHMARK(BM_UntouchedOfALongModule)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
