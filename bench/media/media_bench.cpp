// How long the player takes to open a recording, and how late a dictation
// loop starts its segment again: the window timer's lateness, the tick's own
// work (set the file, play, seek) and the time until playback runs from the
// loop start. Run with DRAVIK_AO=null (set below when missing).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "media/AudioPlayer.h"
#include "platform/timers.h"

namespace {

// A library folder with one recording, the working directory while it lives.
class Library {
 public:
  Library() : m_old(QDir::currentPath()) {
    QDir(m_dir.path()).mkpath(QStringLiteral("listen"));
    QFile::copy(QStringLiteral(MEDIA_FIXTURES "/speech.mp3"),
                m_dir.path() + QStringLiteral("/listen/lesson.mp3"));
    QDir::setCurrent(m_dir.path());
  }
  ~Library() { QDir::setCurrent(m_old); }

 private:
  QTemporaryDir m_dir;
  QString m_old;
};

const QByteArray kRecording = "listen\\lesson.mp3";

void BM_OpenAndMeasure(benchmark::State& state) {
  Library lib;
  CAudioPlayer player;
  for (auto _ : state) {
    player.SetFileName(kRecording);
    benchmark::DoNotOptimize(player.GetDuration());
    player.SetFileName(QByteArray());
  }
}
BENCHMARK(BM_OpenAndMeasure)->Unit(benchmark::kMillisecond);

// One iteration is one restart of the loop; its time is the lag from the
// moment the period ended to playback running from the loop start again.
void BM_LoopRestartLag(benchmark::State& state) {
  Library lib;
  CAudioPlayer player;
  const int period = static_cast<int>(state.range(0));
  const double loopStart = 2.0;
  QElapsedTimer clock;
  qint64 tickAt = -1, tickDone = -1;
  auto restart = [&] {
    player.SetFileName(kRecording);
    player.Play();
    player.SetCurrentPosition(loopStart);
  };
  WindowTimers timers(nullptr, [&](int) {
    tickAt = clock.nsecsElapsed();
    restart();
    tickDone = clock.nsecsElapsed();
  });
  restart();
  // The first play, before the timed restarts.
  QElapsedTimer first;
  first.start();
  while (player.LastRunFromTarget() == std::chrono::steady_clock::time_point{} && first.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
  clock.start();
  timers.SetTimer(11, period);
  qint64 due = 0;
  double late = 0, work = 0, seek = 0, worst = 0;
  int n = 0;
  for (auto _ : state) {
    due += qint64(period) * 1000000;
    tickAt = -1;
    const auto ranBefore = player.LastRunFromTarget();
    while (tickAt < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Running from the loop start: the core reported the seek done with
    // playback running. (mpv's position is updated only every 20 ms or so,
    // so waiting for it to move on from the target measured that instead.)
    QElapsedTimer wait;
    wait.start();
    while (player.LastRunFromTarget() == ranBefore && wait.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    if (player.LastRunFromTarget() == ranBefore) {
      state.SkipWithError("the restart did not play within 5 s");
      break;
    }
    const qint64 running =
        clock.nsecsElapsed() - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - player.LastRunFromTarget())
                                   .count();
    const double lag = (running - due) / 1e9;
    state.SetIterationTime(std::max(lag, 0.0));
    late += (tickAt - due) / 1e6;
    work += (tickDone - tickAt) / 1e6;
    seek += (running - tickDone) / 1e6;
    worst = std::max(worst, lag * 1000);
    ++n;
  }
  state.counters["timer_late_ms"] = late / std::max(n, 1);
  state.counters["tick_work_ms"] = work / std::max(n, 1);
  state.counters["seek_to_play_ms"] = seek / std::max(n, 1);
  state.counters["worst_lag_ms"] = worst;
}
BENCHMARK(BM_LoopRestartLag)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
