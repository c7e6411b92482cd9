// dravik-loop-speed-bench [seconds]: the dictation page's region loop at
// 0.5x, 1.0x and 1.5x on the real page and the real player, each for the
// given time (30 s by default), in two passes.
//
// Timing, on a spoken recording played to mpv's null audio output (which
// plays at the pace of a sound device). The loop's first play is due when
// the loop is asked for, restart k (k >= 1) k periods (segment / speed)
// after the loop's timer was set. For each:
//   start   how late playback ran from the segment's start against the time
//           it was due, in wall time: from the due time to the moment the
//           core reported the seek done with playback running (the later of
//           that report and the end of the pause the restart is made in);
//           the first play includes opening the recording;
//   end     where playback had come to, against the segment's end, when the
//           loop started it again (milliseconds of the recording; negative:
//           short of the end): the speed times the wall time since the
//           previous run from the start. mpv's own position is not used for
//           either: it is updated only every 20 ms or so, and the tempo
//           filter's time stamps are off by up to some 25 ms.
// Landing, on noise played to mpv's pcm output (the samples it would send to
// a sound device, written to a file): where in the recording each restart's
// first sample is, against the segment's start, found by matching the
// output against the recording (see tests/media/pcmoutput.h).
//
// It prints each figure's median, the largest deviation and the count.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "library/Session.h"
#include "media/AudioBackend.h"
#include "media/AudioPlayer.h"
#include "media/MediaPlayer2.h"
#include "media/pcmoutput.h"
#include "pages/framework/PropertyView.h"
#include "pages/reading/DictationPage.h"

namespace {

using Clock = std::chrono::steady_clock;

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

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A library in a temporary folder, the working folder while it lives, with
// the user "bench" and the lesson "lesson" (breakpoints at 0, 3 s and end).
class BenchLibrary {
 public:
  BenchLibrary(const QByteArray& recording, double end) : m_old(QDir::currentPath()) {
    QDir(m_dir.path()).mkpath(QStringLiteral("listen"));
    QDir(m_dir.path()).mkpath(QStringLiteral("bench_Folder"));
    write(QStringLiteral("listen/lesson.mp3"), recording);
    write(QStringLiteral("bench_Folder/listen.tst"), "lesson\n");
    write(QStringLiteral("bench_Folder/lesson.dd"), "0\n3.\n" + breakpoints::Text(end) + "\n");
    QDir::setCurrent(m_dir.path());
  }
  ~BenchLibrary() { QDir::setCurrent(m_old); }
  QString path() const { return m_dir.path(); }

 private:
  void write(const QString& name, const QByteArray& bytes) {
    QFile f(m_dir.path() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }
  QTemporaryDir m_dir;
  QString m_old;
};

// The dictation page in a view, signed in as "bench", with the lesson open.
struct PageHost {
  PageHost() {
    session.SetUserName("bench");
    view.SetDocument(&session);
    view.AddPage(page.get());
    view.resize(900, 760);
    view.show();
    view.OnInitialUpdate();
    view.SetActivePage(page.get());
    page->LoadLesson("lesson");
    page->m_list->setCurrentRow(1);
  }
  CSession session;
  CPropertyView view;
  std::unique_ptr<CDictationPage> page = std::make_unique<CDictationPage>();
};

void RunEvents(int ms) {
  QElapsedTimer run;
  run.start();
  while (run.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void Timing(CDictationPage* page, double speed, int seconds) {
  CMediaPlayer2::ChangeSpeed(speed);
  IMediaPlayer* player = page->player();
  auto* audio = qobject_cast<CAudioPlayer*>(player);
  if (!audio) return;
  const int period = breakpoints::LoopPeriodMs(kStart, kEnd, speed);
  std::vector<double> starts, ends, timers;
  Clock::time_point asked, began, previousRun;
  int restart = 0;  // restarts begun; 0 is the loop's first play
  bool waiting = false;
  Clock::time_point tickAt;

  // A restart begins with the file set anew: the player stops first.
  auto c = QObject::connect(player, &IMediaPlayer::playStateChanged, [&](long state) {
    if (state != IMediaPlayer::mpStopped || restart == 0) return;
    tickAt = Clock::now();
    const auto due = began + std::chrono::milliseconds(qint64(restart) * period);
    timers.push_back(Ms(tickAt - due));
    ends.push_back((kStart + speed * Ms(tickAt - previousRun) / 1000 - kEnd) * 1000);
    waiting = true;
  });
  // The time it ran from the start is read once the restart is well under
  // way (the core reports it on the interface thread).
  QTimer reader;
  reader.setInterval(5);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (!waiting || Clock::now() - tickAt < std::chrono::milliseconds(300)) return;
    const auto due = restart == 0 ? asked : began + std::chrono::milliseconds(qint64(restart) * period);
    previousRun = audio->LastRunFromTarget();
    starts.push_back(Ms(previousRun - due));
    waiting = false;
    ++restart;
  });

  asked = Clock::now();
  page->RegionLoop();  // opens the recording, plays, sets the loop's timer
  began = Clock::now();
  restart = 0;
  tickAt = asked;
  waiting = true;
  reader.start();
  RunEvents(seconds * 1000);
  reader.stop();
  QObject::disconnect(c);
  page->NormalPlay();
  player->Stop();

  std::printf(
      "%.1fx  period %d ms  restarts %zu  start late (first play too): median %+.1f ms, worst %+.1f ms  "
      "end: median %+.1f ms, worst %+.1f ms  (timer late: median %+.1f ms, worst %+.1f ms)\n",
      speed, period, ends.size(), Median(starts), Worst(starts), Median(ends), Worst(ends), Median(timers),
      Worst(timers));
  std::fflush(stdout);
}

// The segment of the landing pass: short, for many restarts in a few seconds.
constexpr double kLandingEnd = 3.4;

void Landing(double speed, int seconds) {
  constexpr int kRate = 22050;
  std::vector<float> recording;
  const QByteArray wav = pcm::NoiseWav(kRate, 5.0, 0.5, &recording);
  CMediaPlayer2::ChangeSpeed(speed);
  BenchLibrary lib(wav, kLandingEnd);
  {
    PageHost host;
    host.page->RegionLoop();
    RunEvents(seconds * 1000);
    host.page->NormalPlay();
  }  // the player's end closes the output file
  int rate = 0;
  const std::vector<float> out = pcm::ReadWav(lib.path() + QStringLiteral("/audiodump.wav"), &rate);
  std::vector<double> offsets;
  int fromZero = 0, unknown = 0;
  for (const pcm::Stretch& s : pcm::FindStretches(out, recording, rate, {kStart, 0.0})) {
    if (s.from == 0) offsets.push_back(s.offsetMs);
    else if (s.from == 1) ++fromZero;
    else ++unknown;
  }
  std::printf(
      "%.1fx  plays from the segment's start %zu: first sample against the start median %+.2f ms, "
      "worst %+.2f ms (of the recording); plays from 0 %d, from elsewhere %d\n",
      speed, offsets.size(), Median(offsets), Worst(offsets), fromZero, unknown);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DRAVIK_AO", "null");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
  const double saved = CMediaPlayer2::SavedSpeed();

  QFile speech(QStringLiteral(MEDIA_FIXTURES "/speech.mp3"));
  if (!speech.open(QIODevice::ReadOnly)) return 1;
  {
    BenchLibrary lib(speech.readAll(), kEnd);
    PageHost host;
    std::printf("timing: segment %.1f s to %.1f s of a %.2f s recording, %d s at each speed, null output\n",
                kStart, kEnd, host.page->duration(), seconds);
    for (double speed : {0.5, 1.0, 1.5}) Timing(host.page.get(), speed, seconds);
  }

  // The output file does not wait for a sound device: each play runs to the
  // recording's end at once, where the player stops until the next restart.
  qputenv("DRAVIK_AO", "pcm");
  const int landingSeconds = std::max(3, seconds / 3);
  std::printf("landing: segment %.1f s to %.1f s of 5 s of noise, pcm output, %d s at each speed\n", kStart,
              kLandingEnd, landingSeconds);
  for (double speed : {0.5, 1.0, 1.5}) Landing(speed, landingSeconds);
  CMediaPlayer2::ChangeSpeed(saved);
  return 0;
}
