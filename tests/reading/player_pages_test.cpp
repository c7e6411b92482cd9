// The player on the three pages that have one: the same dictation script on
// the real player and on the scripted one, the playback speed with the loop
// it scales, and the time readout at the page's own font size.
#include <gtest/gtest.h>

#include <QHash>
#include <QStyle>
#include <QSlider>

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>

#include "listening_pagehost.h"
#include "media/pcmoutput.h"
#include "media/MediaPlayer2.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ListeningPage.h"
#include "platform/settings.h"

namespace {

// Keeps the speed setting of the tests out of the user's settings and puts
// it back to normal speed around each test.
class SpeedSetting {
 public:
  SpeedSetting() {
    QStandardPaths::setTestModeEnabled(true);
    CMediaPlayer2::ChangeSpeed(1.0);
  }
  ~SpeedSetting() { CMediaPlayer2::ChangeSpeed(1.0); }
};

class DictationScript : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    host.lib.write(QStringLiteral("listen/第一课.mp3"), SpeechRecording());
    host.lib.write(QStringLiteral("alice_Folder/listen.tst"), gbk("第一课\n"));
    host.lib.write(QStringLiteral("alice_Folder/第一课.dd"), "0\n3.\n6.\n");
    host.view.AddPage(other.get());
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    host.view.SetActivePage(page.get());
    if (scriptedPlayer()) {
      scripted.durations[gbk("listen\\第一课.mp3")] = kSpeechLength;
      page->UsePlayer(&scripted);
    }
  }
  bool scriptedPlayer() const { return GetParam(); }

  SpeedSetting speed;
  PageHost host{"alice"};
  std::unique_ptr<CPropertyViewPage> other = std::make_unique<CPropertyViewPage>(148);
  std::unique_ptr<CDictationPage> page = std::make_unique<CDictationPage>();
  ScriptedPlayer scripted;
};

// The page's whole use of the player, in the order a student goes: the two
// players must give the page the same states, and the widget on the page
// follows either through the signals alone.
TEST_P(DictationScript, SameScriptOnEitherPlayer) {
  IMediaPlayer* p = page->player();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p == &scripted, scriptedPlayer());
  QSignalSpy states(p, &IMediaPlayer::playStateChanged);

  page->LoadLesson(gbk("第一课"));
  EXPECT_NEAR(page->duration(), kSpeechLength, 0.1) << "measured at the load";
  EXPECT_EQ(p->GetPlayState(), IMediaPlayer::mpStopped) << "nothing plays after a load";
  EXPECT_FALSE(p->HasFile());
  EXPECT_EQ(page->m_player->StatusText(), QString());

  page->m_list->setCurrentRow(1);
  page->RegionLoop();
  EXPECT_TRUE(page->looping());
  EXPECT_EQ(p->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_NEAR(p->GetCurrentPosition(), 3.0, 0.02);
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 3000);
  EXPECT_EQ(page->m_player->StatusText(), QStringLiteral("0:03 / 0:13"));
  ASSERT_FALSE(states.isEmpty());
  EXPECT_EQ(states.last().at(0).toLongLong(), long(IMediaPlayer::mpPlaying));

  // Five steps slower: half speed, the loop's period doubles, and the
  // segment starts again from its breakpoint.
  for (int i = 0; i < 5; ++i) page->Slower();
  EXPECT_DOUBLE_EQ(p->GetSpeed(), 0.5);
  EXPECT_EQ(page->m_player->SpeedText(), QStringLiteral("0.5×"));
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 6000);
  EXPECT_NEAR(p->GetCurrentPosition(), 3.0, 0.02);
  page->Slower();
  EXPECT_DOUBLE_EQ(p->GetSpeed(), 0.5) << "0.5 is the slowest";
  EXPECT_DOUBLE_EQ(AppSettings::Open()->value(QStringLiteral("Playback/Speed")).toDouble(), 0.5)
      << "remembered in the settings";

  QTest::qWait(150);
  page->NormalPlay();
  EXPECT_FALSE(page->looping());
  EXPECT_EQ(p->GetPlayState(), IMediaPlayer::mpPlaying) << "playback goes on";

  const QList<QByteArray> before = page->Breakpoints();
  const double t = p->GetCurrentPosition();
  EXPECT_GE(t, 3.0);
  EXPECT_LT(t, 3.3);
  page->InsertBreakpoint();
  const int at = breakpoints::InsertIndex(before, t);
  ASSERT_EQ(page->Breakpoints().size(), 4);
  EXPECT_NEAR(breakpoints::Time(page->Breakpoints().at(at)), t, 0.05);

  ASSERT_TRUE(host.view.SetActivePage(other.get()));
  EXPECT_EQ(p->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(states.last().at(0).toLongLong(), long(IMediaPlayer::mpStopped));
  for (int i = 0; i < 12; ++i) page->Faster();
  EXPECT_DOUBLE_EQ(p->GetSpeed(), 1.5) << "1.5 is the fastest";

  // The widget's menu offers the eleven speeds; picking one sets it.
  QMenu* menu = page->m_player->speedMenu();
  ASSERT_EQ(menu->actions().size(), 11);
  EXPECT_TRUE(menu->actions().last()->isChecked());
  menu->actions().at(3)->trigger();
  EXPECT_DOUBLE_EQ(p->GetSpeed(), 0.8);
  EXPECT_EQ(page->m_player->SpeedText(), QStringLiteral("0.8×"));
}

INSTANTIATE_TEST_SUITE_P(Players, DictationScript, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Scripted" : "Real"; });

// The loop at a speed on the real player: each restart lands on the
// segment's start, and between restarts playback never runs far past its end
// although the period is the segment's length divided by the speed.
TEST(PlayerSpeed, LoopStaysOnTheSegmentAtEverySpeed) {
  SpeedSetting speed;
  PageHost host{"alice"};
  host.lib.write(QStringLiteral("listen/第一课.mp3"), SpeechRecording());
  host.lib.write(QStringLiteral("alice_Folder/listen.tst"), gbk("第一课\n"));
  host.lib.write(QStringLiteral("alice_Folder/第一课.dd"), "0\n3.\n4.\n");
  auto page = std::make_unique<CDictationPage>();
  host.view.AddPage(page.get());
  host.view.show();
  host.view.OnInitialUpdate();
  page->LoadLesson(gbk("第一课"));
  IMediaPlayer* p = page->player();
  for (double factor : {0.5, 1.5}) {
    SCOPED_TRACE(testing::Message() << factor << "x");
    CMediaPlayer2::ChangeSpeed(factor);
    page->m_list->setCurrentRow(1);
    page->RegionLoop();
    EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), static_cast<int>(1000 / factor));
    double highest = 0, last = 3.0;
    int restarts = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2500) {
      QTest::qWait(10);
      const double t = p->GetCurrentPosition();
      highest = std::max(highest, t);
      if (t < last - 0.5) ++restarts;
      last = t;
      EXPECT_GE(t, 2.97);
    }
    // At half speed the second of the segment takes two seconds: a loop
    // that kept the unscaled period would restart at about 3.5 s.
    EXPECT_GT(highest, 3.85);
    EXPECT_LT(highest, 4.1);
    const int expected = static_cast<int>(2.5 * factor);
    EXPECT_GE(restarts, expected - 1);
    EXPECT_LE(restarts, expected + 1);
    page->NormalPlay();
  }
}

// What the loop really plays at each speed: mpv's pcm output writes the
// samples it would send to a sound device into a file, and every restart of
// the loop must begin with the segment's first sample, not a moment of the
// recording before it (the tempo filter used to start each one up to some
// 25 ms early) nor after it. The output is written as fast as it is made,
// so each restart plays on to the recording's end, whose steady tail parts
// the restarts in the file (see pcmoutput.h).
// The first play of each speed comes right after a fresh load, while the core
// still holds the recording's first moments buffered: they must not be
// played before the seek to the segment is done.
TEST(PlayerSpeed, EveryLoopRestartPlaysFromTheSegmentsFirstSample) {
  SpeedSetting speed;
  const QByteArray ao = qgetenv("DRAVIK_AO");
  qputenv("DRAVIK_AO", "pcm");
  constexpr int kRate = 22050;
  std::vector<float> recording;
  const QByteArray wav = pcm::NoiseWav(kRate, 5.0, 0.5, &recording);
  for (double factor : {0.5, 0.8, 1.0, 1.5}) {
    SCOPED_TRACE(testing::Message() << factor << "x");
    CMediaPlayer2::ChangeSpeed(factor);
    PageHost host{"alice"};
    host.lib.write(QStringLiteral("listen/noise.mp3"), wav);
    host.lib.write(QStringLiteral("alice_Folder/listen.tst"), "noise\n");
    host.lib.write(QStringLiteral("alice_Folder/noise.dd"), "0\n3.\n3.4\n");
    auto page = std::make_unique<CDictationPage>();
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    page->LoadLesson("noise");
    page->m_list->setCurrentRow(1);
    page->RegionLoop();
    const int period = page->timers().Interval(CDictationPage::kLoopTimer);
    EXPECT_EQ(period, breakpoints::LoopPeriodMs(3.0, 3.4, factor));
    QTest::qWait(5 * period + period / 2);
    page.reset();  // closes the output, which completes its file

    int rate = 0;
    const std::vector<float> out = pcm::ReadWav(host.lib.root() + QStringLiteral("/audiodump.wav"), &rate);
    ASSERT_EQ(rate, kRate);
    int plays = 0;
    for (const pcm::Stretch& r : pcm::FindStretches(out, recording, rate, {3.0})) {
      SCOPED_TRACE(testing::Message() << "output sample " << r.outputAt);
      EXPECT_EQ(r.from, 0) << "a play that does not begin near the segment's start";
      EXPECT_NEAR(r.offsetMs, 0.0, 0.05);
      ++plays;
    }
    EXPECT_GE(plays, 4) << "the first play and the restarts of five periods";
  }
  qputenv("DRAVIK_AO", ao);
}

// The time under the transport is at least as large as the page's own text,
// in sight, and not cut at the bottom, on each of the three pages.
TEST(PlayerReadout, TimeIsReadableOnEveryPage) {
  SpeedSetting speed;
  PageHost host{"alice"};
  host.lib.write(QStringLiteral("listen/第一课.mp3"), SpeechRecording());
  host.lib.write(QStringLiteral("test/2004.mp3"), SpeechRecording());
  auto dictation = std::make_unique<CDictationPage>();
  auto exam = std::make_unique<CExamPaperPage>();
  auto listening = std::make_unique<CListeningPage>();
  host.view.AddPage(dictation.get());
  host.view.AddPage(exam.get());
  host.view.AddPage(listening.get());
  host.view.show();
  host.view.OnInitialUpdate();
  struct Row {
    CPropertyViewPage* page;
    CMediaPlayer2* player;
    std::function<void()> play;
  } rows[] = {
      {dictation.get(), dictation->m_player,
       [&] { dictation->LoadLesson(gbk("第一课")), dictation->NormalPlay(); }},
      {exam.get(), exam->m_player, [&] { exam->LoadLesson("2004"), exam->StartExam(); }},
      {listening.get(), listening->m_player, [&] { listening->LoadLesson(gbk("第一课")); }},
  };
  // The transport's icon size and the slider's handle at zoom 1.
  QHash<const CMediaPlayer2*, int> iconAt1, handleAt1;
  for (const double zoom : {1.0, 1.6})
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.page->metaObject()->className() << " at zoom " << zoom);
      ASSERT_TRUE(host.view.SetActivePage(r.page));
      r.page->SetZoom(zoom);
      r.play();
      QCoreApplication::processEvents();
      ASSERT_NE(r.player, nullptr);
      const QLabel* time = r.player->timeLabel();
      EXPECT_TRUE(time->isVisible());
      EXPECT_TRUE(time->text().contains(QStringLiteral(" / 0:13"))) << time->text().toStdString();
      EXPECT_GE(time->font().pointSizeF(), r.page->font().pointSizeF());
      EXPECT_GE(time->height(), time->fontMetrics().height());
      EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(time->text()));
      EXPECT_TRUE(r.player->speedButton()->isVisible());
      EXPECT_EQ(r.player->SpeedText(), QStringLiteral("1.0×"));
      // The transport grows with the page.
      const QSlider* slider = r.player->positionSlider();
      const int handle = slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider);
      if (zoom == 1.0) {
        iconAt1[r.player] = r.player->playButton()->iconSize().height();
        handleAt1[r.player] = handle;
      }
      EXPECT_EQ(r.player->playButton()->iconSize().height(), qRound(iconAt1.value(r.player) * zoom));
      EXPECT_EQ(handle, qRound(handleAt1.value(r.player) * zoom));
      if (const QString dir = qEnvironmentVariable("DRAVIK_GRAB_DIR"); !dir.isEmpty())
        r.page->grab().save(QStringLiteral("%1/%2 %3.png")
                                .arg(dir, QString::fromLatin1(r.page->metaObject()->className()))
                                .arg(zoom));
    }
}

}  // namespace
