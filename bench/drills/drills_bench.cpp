// Benchmarks of the drill pages: the readers, the card layout, the time
// from a pick on the drill page until its sound has started, and the time
// from "发音" until the word's sound has started (the first word of a process
// includes loading the speech library).
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>

#include "media/SoundPlayer.h"
#include "pages/drills/CardLayout.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/DrillControls.h"
#include "pages/drills/DrillFile.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/drills/WordList.h"
#include "speech/Speaker.h"
#include "pages/framework/PropertyView.h"
#include "testutil.h"

namespace {

// The first word a process speaks: loading libespeak-ng, reading its data
// and voice, and making the word. Only meaningful as the first benchmark of
// a process (run it alone with --benchmark_filter=BM_FirstWord); the counter
// library_was_loaded says whether the library was already in the process.
void BM_FirstWord(benchmark::State& state) {
  const bool loaded = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD) != nullptr;
  for (auto _ : state) {
    speech::CSpeaker speaker;
    bool done = false;
    QObject::connect(&speaker, &speech::CSpeaker::spoken, [&] { done = true; });
    QObject::connect(&speaker, &speech::CSpeaker::failed, [&] { done = true; });
    speaker.Speak(QStringLiteral("abandon"));
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  state.counters["library_was_loaded"] = loaded ? 1 : 0;
}
BENCHMARK(BM_FirstWord)->Iterations(1)->Unit(benchmark::kMillisecond);

// A word once the library is loaded: from the request until its audio is back
// on the interface thread.
void BM_SpeakWord(benchmark::State& state) {
  speech::CSpeaker speaker;
  int done = 0;
  QObject::connect(&speaker, &speech::CSpeaker::spoken, [&] { ++done; });
  speaker.Speak(QStringLiteral("warm"));
  while (done < 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  for (auto _ : state) {
    const int before = done;
    speaker.Speak(QStringLiteral("international"));
    while (done == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}
BENCHMARK(BM_SpeakWord)->Unit(benchmark::kMillisecond);

QByteArray DrillText() {
  QByteArray out;
  for (int q = 1; q <= 30; ++q) {
    out += QByteArray::number(q) + ". If it ______ tomorrow, the sports meeting will be put off.\r\n C \r\n";
    out += "A. rains\r\nB. will rain\r\nC. rained\r\nD. is raining\r\n";
  }
  return out;
}

QByteArray UnitText(int words) {
  QByteArray out = QByteArray::number(words) + "\r\n";
  for (int i = 0; i < words; ++i)
    out += "accidental\r\n7AksI5dentl\r\n" + gbk("adj. 意外的") + "\r\nHe was hurt in a car accident.\r\n" +
           gbk("他在一次车祸中受了伤。") + "\r\n2\r\naccident\r\n5AksIdEnt\r\n" + gbk("n. 事故") +
           "\r\naccidentally\r\n7AksI5dentElI\r\n" + gbk("adv. 偶然地") + "\r\n";
  return out;
}

void BM_ParseDrill(benchmark::State& state) {
  const QByteArray text = DrillText();
  for (auto _ : state) benchmark::DoNotOptimize(ParseDrill(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseDrill);

void BM_ParseWordList(benchmark::State& state) {
  const QByteArray text = UnitText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseWordList(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseWordList)->Arg(50)->Arg(10000);

// A count of 2^31-1 over a one-word file costs what the one word costs.
void BM_ParseWordListHugeCount(benchmark::State& state) {
  QByteArray text = UnitText(1);
  text.replace(0, 1, "2147483647");
  for (auto _ : state) benchmark::DoNotOptimize(ParseWordList(text));
}
BENCHMARK(BM_ParseWordListHugeCount);

void BM_ShuffleOrder(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ShuffleOrder(static_cast<int>(state.range(0)), [] { return std::rand(); }));
}
BENCHMARK(BM_ShuffleOrder)->Arg(50)->Arg(10000);

void BM_LayoutCard(benchmark::State& state) {
  const WordList list = ParseWordList(UnitText(1));
  for (auto _ : state) benchmark::DoNotOptimize(LayoutCard(list.words[0], 900));
}
BENCHMARK(BM_LayoutCard);

// From the click on an option until the feedback sound plays (the sound
// core reports playback running): what the user waits for after a pick. A
// pick that gives no sound within 5 s ends the benchmark with an error
// instead of waiting for ever.
void BM_PickToSound(benchmark::State& state) {
  TempLibrary lib;
  // A silent WAV of 2 s: 8 kHz, mono, 16 bits. (The literal is split where a
  // letter follows a byte escape: "\x00da" would be one escape, and the
  // header a broken one that mpv refuses, so no sound ever played.)
  QByteArray wav(
      "RIFF\x24\x7d\x00\x00"
      "WAVEfmt "
      "\x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00"
      "data\x00\x7d\x00\x00",
      44);
  wav += QByteArray(32000, '\0');
  lib.write("excellnt.wav", wav);
  lib.write("error.wav", wav);
  lib.write("grammar/d.tst", DrillText());
  QWidget frame;
  frame.resize(900, 760);
  auto* view = new CPropertyView(&frame);
  view->setGeometry(0, 0, 900, 760);
  auto* page = new CChoiceDrillPage;
  view->AddPage(page);
  frame.show();
  view->OnInitialUpdate();
  page->LoadLesson("d");
  auto* wrong = page->item<COptionButton>(CChoiceDrillPage::IDC_OPTION_A);
  auto* sounds = dynamic_cast<CFeedbackSounds*>(ProgramSounds());
  if (!sounds) return state.SkipWithError("no feedback sounds");
  for (auto _ : state) {
    const int before = sounds->SoundsStarted();
    QTest::mouseClick(wrong, Qt::LeftButton, {}, QPoint(20, wrong->height() / 2));
    QElapsedTimer wait;
    wait.start();
    while (sounds->SoundsStarted() == before && wait.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    if (sounds->SoundsStarted() == before) {
      state.SkipWithError("the pick gave no sound within 5 s");
      break;
    }
  }
  StopSound();
}
BENCHMARK(BM_PickToSound)->Unit(benchmark::kMillisecond);

// A drill whose first question is one run of Arg characters with no break
// opportunity: from LoadLesson until the page has painted it. The time grows
// in proportion to the length (it wrapped at word boundaries before, which
// grows with the square: about 75 s at 1 MB).
void BM_UnbrokenQuestion(benchmark::State& state) {
  TempLibrary lib;
  QByteArray drill = QByteArray(state.range(0), 'x') + "\r\n A \r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n";
  lib.write("grammar/huge.tst", drill + DrillText());
  QWidget frame;
  frame.resize(900, 760);
  auto* view = new CPropertyView(&frame);
  view->setGeometry(0, 0, 900, 760);
  auto* page = new CChoiceDrillPage;
  view->AddPage(page);
  view->SetActivePage(page);
  frame.show();
  view->OnInitialUpdate();
  for (auto _ : state) {
    page->LoadLesson("huge");
    frame.repaint();
    QCoreApplication::processEvents();
  }
  state.counters["bytes"] = double(state.range(0));
}
BENCHMARK(BM_UnbrokenQuestion)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// From a click on "发音" until the word's sound plays.
void BM_PronounceToSound(benchmark::State& state) {
  TempLibrary lib;
  lib.write("words/Vexa_1.zk", UnitText(5));
  // No one is signed in: the review list is the one of the empty user name.
  lib.mkdir("_Folder");
  QWidget frame;
  frame.resize(900, 760);
  auto* view = new CPropertyView(&frame);
  view->setGeometry(0, 0, 900, 760);
  auto* page = new CVocabularyPage;
  view->AddPage(page);
  frame.show();
  view->OnInitialUpdate();
  page->LoadLesson("Vexa_1");
  auto* button = page->GetDlgItem(CVocabularyPage::IDC_PRONOUNCE);
  for (auto _ : state) {
    const int before = page->wordsSpoken();
    QTest::mouseClick(button, Qt::LeftButton);
    while (page->wordsSpoken() == before || !IsSoundPlaying())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  StopSound();
}
BENCHMARK(BM_PronounceToSound)->Unit(benchmark::kMillisecond);

}  // namespace
