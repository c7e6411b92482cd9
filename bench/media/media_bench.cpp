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
#include <QThread>
#include <algorithm>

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
  clock.start();
  timers.SetTimer(11, period);
  qint64 due = 0;
  double late = 0, work = 0, seek = 0, worst = 0;
  int n = 0;
  for (auto _ : state) {
    due += qint64(period) * 1000000;
    tickAt = -1;
    while (tickAt < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Running from the loop start: the seek is done and mpv's position has
    // moved on from the target (the player is unpaused from the event loop).
    while (true) {
      QCoreApplication::processEvents();
      const double t = player.GetCurrentPosition();
      if (!player.IsSeeking() && t > loopStart && t < loopStart + 0.5) break;
      QThread::usleep(200);
    }
    const qint64 running = clock.nsecsElapsed();
    const double lag = (running - due) / 1e9;
    state.SetIterationTime(std::max(lag, 0.0));
    late += (tickAt - due) / 1e6;
    work += (tickDone - tickAt) / 1e6;
    seek += (running - tickDone) / 1e6;
    worst = std::max(worst, lag * 1000);
    ++n;
  }
  state.counters["timer_late_ms"] = late / n;
  state.counters["tick_work_ms"] = work / n;
  state.counters["seek_to_play_ms"] = seek / n;
  state.counters["worst_lag_ms"] = worst;
}
BENCHMARK(BM_LoopRestartLag)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
