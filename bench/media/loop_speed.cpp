// dravik-loop-speed-bench [seconds]: the dictation page's region loop at
// 0.5x, 1.0x and 1.5x on the real page, the real player and a real
// recording (mpv's null audio output), each for the given time (30 s by
// default). For every restart it measures:
//   end    how far playback had come past the segment's end (milliseconds
//          of the recording) when the loop
//          started it again (negative: short of the end), which shows that
//          the period is the segment's length divided by the speed;
//   start  how late playback ran from the segment's start after the
//          restart, in milliseconds of wall time: the time since the
//          restart less the time the core's own position (400 ms after the
//          restart) took to play from the start at that speed.
// It prints each figure's median, the largest deviation and the count.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "library/Session.h"
#include "media/AudioBackend.h"
#include "media/AudioPlayer.h"
#include "media/MediaPlayer2.h"
#include "pages/framework/PropertyView.h"
#include "pages/reading/DictationPage.h"

namespace {

constexpr double kStart = 3.0;
constexpr double kEnd = 6.0;

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Worst(const std::vector<double>& v) {
  double w = 0;
  for (double x : v)
    if (std::abs(x) > std::abs(w)) w = x;
  return w;
}

void RunAt(CDictationPage* page, double speed, int seconds) {
  CMediaPlayer2::ChangeSpeed(speed);
  IMediaPlayer* player = page->player();
  auto* audio = qobject_cast<CAudioPlayer*>(player);
  std::vector<double> ends, starts;
  QElapsedTimer clock;
  double lastPos = 0, lastAt = 0;
  double restartAt = -1;
  bool restarting = false;

  // A restart begins with the file set anew: the player stops first.
  auto c = QObject::connect(player, &IMediaPlayer::playStateChanged, [&](long state) {
    if (state != IMediaPlayer::mpStopped || clock.elapsed() < 100) return;
    const double now = clock.nsecsElapsed() / 1e9;
    ends.push_back((lastPos + (now - lastAt) * speed - kEnd) * 1000);
    restartAt = now;
    restarting = true;
  });

  QTimer sampler;
  sampler.setTimerType(Qt::PreciseTimer);
  sampler.setInterval(2);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const double now = clock.nsecsElapsed() / 1e9;
    if (player->GetPlayState() == IMediaPlayer::mpPlaying && !(audio && audio->IsSeeking())) {
      lastPos = player->GetCurrentPosition();
      lastAt = now;
    }
    if (restarting && now - restartAt >= 0.400 && audio && !audio->IsSeeking()) {
      starts.push_back(((now - restartAt) - (player->GetCurrentPosition() - kStart) / speed) * 1000);
      restarting = false;
    }
  });

  page->m_list->setCurrentRow(1);
  clock.start();
  page->RegionLoop();
  sampler.start();
  QElapsedTimer run;
  run.start();
  while (run.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  sampler.stop();
  QObject::disconnect(c);
  page->NormalPlay();
  player->Stop();

  std::printf(
      "%.1fx  period %d ms  restarts %zu  end: median %+.1f ms, worst %+.1f ms  "
      "start: median %+.1f ms, worst %+.1f ms\n",
      speed,
      page->timers().Interval(CDictationPage::kLoopTimer) < 0
          ? breakpoints::LoopPeriodMs(kStart, kEnd, speed)
          : page->timers().Interval(CDictationPage::kLoopTimer),
      ends.size(), Median(ends), Worst(ends), Median(starts), Worst(starts));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("DRAVIK_AO")) qputenv("DRAVIK_AO", "null");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;

  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir(dir.path()).mkpath(QStringLiteral("listen"));
  QDir(dir.path()).mkpath(QStringLiteral("bench_Folder"));
  QFile::copy(QStringLiteral(MEDIA_FIXTURES "/speech.mp3"),
              dir.path() + QStringLiteral("/listen/lesson.mp3"));
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.path() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  };
  write(QStringLiteral("bench_Folder/listen.tst"), "lesson\n");
  write(QStringLiteral("bench_Folder/lesson.dd"), "0\n3.\n6.\n");
  QDir::setCurrent(dir.path());

  const double saved = CMediaPlayer2::SavedSpeed();
  {
    CSession session;
    session.SetUserName("bench");
    CPropertyView view;
    view.SetDocument(&session);
    auto page = std::make_unique<CDictationPage>();
    view.AddPage(page.get());
    view.resize(900, 760);
    view.show();
    view.OnInitialUpdate();
    view.SetActivePage(page.get());
    // The first open loads the audio plugin (and libmpv) too.
    QElapsedTimer first;
    first.start();
    page->LoadLesson("lesson");
    const double firstMs = first.nsecsElapsed() / 1e6;
    first.restart();
    page->LoadLesson("lesson");
    const double againMs = first.nsecsElapsed() / 1e6;
    std::printf(
        "first lesson load with its recording measured: %.1f ms (of which loading the plugin %.1f ms); "
        "the same load again: %.1f ms\n",
        firstMs, media::BackendLoadMs(), againMs);
    std::printf("segment %.1f s to %.1f s of a %.2f s recording, %d s at each speed\n", kStart, kEnd,
                page->duration(), seconds);
    for (double speed : {0.5, 1.0, 1.5}) RunAt(page.get(), speed, seconds);
    page.reset();
  }
  CMediaPlayer2::ChangeSpeed(saved);
  QDir::setCurrent(old);
  return 0;
}
