// The dictation check on long texts: a 5,000-word transcript against its
// typed dictation (the case a lesson meets), and against an unrelated typed
// text of the same length (the comparisons' worst case). With --write-texts
// DIR it writes the 5,000-word pair to DIR/transcript.txt and DIR/typed.txt
// for compare.sh instead.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <cstring>

#include "dictation_texts.h"
#include "library/DictationCheck.h"

namespace {

void BM_Compare(benchmark::State& state) {
  const auto texts = bench_texts::Make(int(state.range(0)));
  const QString transcript = QString::fromStdString(texts.transcript);
  const QString typed = QString::fromStdString(texts.typed);
  int correct = 0;
  for (auto _ : state) {
    const auto r = dictation::Compare(transcript, typed);
    correct = r.figures.correct;
    benchmark::DoNotOptimize(correct);
  }
  const auto f = dictation::Compare(transcript, typed).figures;
  state.counters["words"] = f.words;
  state.counters["accuracy"] = f.accuracy;
  state.counters["misspelled"] = f.misspelled;
}
BENCHMARK(BM_Compare)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CompareUnrelated(benchmark::State& state) {
  const auto a = bench_texts::Make(int(state.range(0)), 4);
  const auto b = bench_texts::Make(int(state.range(0)), 5);
  const QString transcript = QString::fromStdString(a.transcript);
  const QString typed = QString::fromStdString(b.transcript);
  for (auto _ : state) benchmark::DoNotOptimize(dictation::Compare(transcript, typed).figures.correct);
}
BENCHMARK(BM_CompareUnrelated)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Words(benchmark::State& state) {
  const QString transcript = QString::fromStdString(bench_texts::Make(5000).transcript);
  for (auto _ : state) benchmark::DoNotOptimize(dictation::Words(transcript).size());
}
BENCHMARK(BM_Words)->Unit(benchmark::kMillisecond);

bool Write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-texts") == 0) {
    const auto t = bench_texts::Make(5000);
    const std::string dir = argv[2];
    return Write(dir + "/transcript.txt", t.transcript) && Write(dir + "/typed.txt", t.typed) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
