// CMediaPlayer2 on the real libmpv core, playing real recordings to mpv's
// null audio output.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include "media/AudioBackend.h"
#include "media/AudioPlayer.h"
#include "media/MediaPlayer2.h"
#include "media/SoundPlayer.h"
#include "media/AudioPlayer.h"
#include "platform/file.h"
#include "mediatest.h"

namespace {

// Lengths of the fixtures as mpv reads them (the encoder adds about 60 ms of
// padding to the 13.83 s of speech).
constexpr double kSpeechLength = 13.90;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNullAudio();
    lib.write(QStringLiteral("listen/听力一.mp3"), Fixture("speech.mp3"));
    lib.write(QStringLiteral("listen/noxing.mp3"), Fixture("noxing.mp3"));
    lib.write(QStringLiteral("listen/blip.wav"), Fixture("blip.wav"));
    lib.write(QStringLiteral("listen/text.mp3"), "This is not a recording.\r\n");
    lib.write(QStringLiteral("listen/empty.mp3"), QByteArray());
    widget = std::make_unique<CMediaPlayer2>();
    widget->resize(200, 44);
    player = widget->player();
  }

  const QByteArray speech = gbk("listen\\听力一.mp3");
  TempLibrary lib;
  std::unique_ptr<CMediaPlayer2> widget;
  IMediaPlayer* player = nullptr;
};

// A recording's name and length, for the tables below.
struct Recording {
  QByteArray path;
  double length;
};
void PrintTo(const Recording& r, std::ostream* os) { *os << r.path.toStdString(); }

std::string recordingName(const ::testing::TestParamInfo<Recording>& i) {
  return CaseName(i.index, i.param.path.toStdString());
}

class PlayerDuration : public PlayerTest, public ::testing::WithParamInterface<Recording> {};

TEST_P(PlayerDuration, DurationIsKnownRightAfterSetFileNameAndPlaybackStarts) {
  const Recording& r = GetParam();
  player->SetFileName(r.path);
  EXPECT_NEAR(player->GetDuration(), r.length, 0.1);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_TRUE(player->HasFile());
  EXPECT_EQ(player->GetFileName(), r.path);
}

INSTANTIATE_TEST_SUITE_P(PlayerTest, PlayerDuration,
                         ::testing::Values(Recording{gbk("listen\\听力一.mp3"), kSpeechLength},
                                           // no header frame: length from the bit rate
                                           Recording{"listen\\noxing.mp3", kSpeechLength},
                                           // composed with other case and separators
                                           Recording{"LISTEN//Noxing.MP3", kSpeechLength},
                                           Recording{"listen\\blip.wav", 0.3}),
                         recordingName);

TEST_F(PlayerTest, PauseStopAndPlayChangeTheState) {
  player->SetFileName(speech);
  ASSERT_TRUE(WaitFor([&] { return player->GetCurrentPosition() > 0.3; }, 2000));

  player->Pause();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPaused);
  const double pausedAt = player->GetCurrentPosition();
  QTest::qWait(300);
  EXPECT_NEAR(player->GetCurrentPosition(), pausedAt, 0.02) << "a paused player stands still";

  player->Play();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  ASSERT_TRUE(WaitFor([&] { return player->GetCurrentPosition() > pausedAt + 0.2; }, 2000));

  player->Stop();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(player->GetCurrentPosition(), 0.0) << "stopping rewinds";
  player->Pause();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped) << "a stopped player does not pause";
  EXPECT_NEAR(player->GetDuration(), kSpeechLength, 0.1) << "the file stays open";

  player->Play();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  QTest::qWait(250);
  const double t = player->GetCurrentPosition();
  EXPECT_GT(t, 0.05);
  EXPECT_LT(t, 0.5) << "playing after a stop starts from the beginning";
}

struct SeekCase {
  bool seekFirst;
  double target;
};
void PrintTo(const SeekCase& c, std::ostream* os) {
  *os << (c.seekFirst ? "seek, play" : "play, seek") << " to " << c.target;
}

// The dictation page seeks just after Play (a loop) and just before it (plain
// play), on a file set immediately before.
class PlayerSeek : public PlayerTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PlayerSeek, SeeksAreExactJustBeforeAndJustAfterPlay) {
  const auto [seekFirst, target] = GetParam();
  player->SetFileName(speech);
  QElapsedTimer clock;
  if (seekFirst) {
    player->Stop();
    player->SetCurrentPosition(target);
    clock.start();
    player->Play();
  } else {
    player->Play();
    player->SetCurrentPosition(target);
    clock.start();
  }
  EXPECT_NEAR(player->GetCurrentPosition(), target, 0.05) << "right after the seek";
  // Once playing, the position runs on from the target.
  QTest::qWait(300);
  const double played = clock.elapsed() / 1000.0;
  const double t = player->GetCurrentPosition();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_GE(t, target + 0.1);
  EXPECT_LE(t, target + played + 0.05);
  EXPECT_GE(t, target + played - 0.25);
}

INSTANTIATE_TEST_SUITE_P(PlayerTest, PlayerSeek,
                         ::testing::Values(SeekCase{false, 0.5}, SeekCase{false, 5.0}, SeekCase{false, 12.25},
                                           SeekCase{true, 0.5}, SeekCase{true, 5.0}, SeekCase{true, 12.25}),
                         [](const ::testing::TestParamInfo<SeekCase>& i) {
                           return CaseName(i.index,
                                           (i.param.seekFirst ? "seek, play to " : "play, seek to ") +
                                               QString::number(i.param.target).toStdString());
                         });

TEST_F(PlayerTest, SeekWhilePausedIsReportedAndPlaysFromThere) {
  player->SetFileName(speech);
  player->Pause();
  player->SetCurrentPosition(8.0);
  QTest::qWait(200);
  EXPECT_NEAR(player->GetCurrentPosition(), 8.0, 0.01);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPaused);
  player->Play();
  QTest::qWait(300);
  const double t = player->GetCurrentPosition();
  EXPECT_GT(t, 8.1);
  EXPECT_LT(t, 8.4);
}

TEST_F(PlayerTest, PlaybackReachingTheEndStopsAndRewinds) {
  QElapsedTimer clock;
  clock.start();
  player->SetFileName("listen\\blip.wav");
  ASSERT_TRUE(WaitFor([&] { return player->GetPlayState() == IMediaPlayer::mpStopped; }, 3000));
  EXPECT_GE(clock.elapsed(), 280) << "the 0.3 s recording plays to its last sample";
  EXPECT_EQ(player->GetCurrentPosition(), 0.0);
  EXPECT_TRUE(player->HasFile());
  player->Play();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying) << "the file plays again";

  // A seek past the end ends playback the same way.
  player->SetFileName(speech);
  player->SetCurrentPosition(100);
  ASSERT_TRUE(WaitFor([&] { return player->GetPlayState() == IMediaPlayer::mpStopped; }, 3000));
}

TEST_F(PlayerTest, EmptyNameClosesTheFileAndEndsPlayback) {
  player->SetFileName(speech);
  ASSERT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  player->SetFileName("");
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(player->GetDuration(), 0.0);
  EXPECT_EQ(player->GetCurrentPosition(), 0.0);
  EXPECT_FALSE(player->HasFile());
  // Nothing to play or seek any more.
  player->Play();
  player->SetCurrentPosition(3);
  QTest::qWait(100);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(player->GetCurrentPosition(), 0.0);
  EXPECT_FALSE(widget->playButton()->isEnabled());
}

// A lesson name may hold half a double-byte character (a lead byte with no
// trail byte), which the path rules keep on disk under an escape byte that
// is not UTF-8. Two names that differ only there are two recordings, each
// found by its own name.
TEST_F(PlayerTest, NameWithHalfACharacterPlaysItsOwnRecording) {
  const QByteArray speechName = "listen\\half\xB0.mp3", blipName = "listen\\half\xB1.mp3";
  SaveFileAtomic(speechName, Fixture("speech.mp3"));
  SaveFileAtomic(blipName, Fixture("blip.wav"));
  struct Row {
    QByteArray path;
    double length;
  } rows[] = {{speechName, kSpeechLength}, {blipName, 0.3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path.toHex().toStdString());
    EXPECT_TRUE(media::ResolvePlaybackFile(r.path).exists);
    player->SetFileName(r.path);
    EXPECT_EQ(player->ErrorText(), QString());
    EXPECT_TRUE(player->HasFile());
    EXPECT_NEAR(player->GetDuration(), r.length, 0.1);
    EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  }
  // The same name again restarts the open file; it is found on disk as it was.
  player->SetFileName(rows[1].path);
  EXPECT_EQ(static_cast<CAudioPlayer*>(player)->LastOpenMs(), 0.0);
  EXPECT_NEAR(player->GetDuration(), 0.3, 0.1);
}

struct BadFile {
  QByteArray path;
  QString says;
};
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.path.toStdString(); }

// A file that cannot be played leaves the player stopped with no length, ends
// what played before, and the widget says why.
class PlayerBadFile : public PlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PlayerBadFile, MissingOrUnplayableFileLeavesThePlayerStopped) {
  const BadFile& r = GetParam();
  player->SetFileName(speech);
  ASSERT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  player->SetFileName(r.path);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(player->GetDuration(), 0.0);
  EXPECT_FALSE(player->HasFile());
  EXPECT_EQ(widget->StatusText(), r.says);
  player->Play();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  QTest::qWait(50);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped) << "the previous file does not play on";
  // The player recovers with a good file.
  player->SetFileName(speech);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_EQ(widget->StatusText(), QStringLiteral("0:00 / 0:13"));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerTest, PlayerBadFile,
    ::testing::Values(BadFile{gbk("listen\\不存在.mp3"), QStringLiteral("没有找到 不存在.mp3")},
                      BadFile{"nofolder\\x.mp3", QStringLiteral("没有找到 x.mp3")},
                      BadFile{"listen\\text.mp3", QStringLiteral("无法播放 text.mp3")},
                      BadFile{"listen\\empty.mp3", QStringLiteral("无法播放 empty.mp3")},
                      BadFile{"listen", QStringLiteral("没有找到 listen")},  // a folder
                      BadFile{"..\\outside.mp3",
                              QStringLiteral("没有找到 outside.mp3")}),  // refused: leaves the library
    [](const ::testing::TestParamInfo<BadFile>& i) { return CaseName(i.index, i.param.path.toStdString()); });

TEST_F(PlayerTest, TransportButtonsAndSliderDrivePlayback) {
  widget->show();
  player->SetFileName(speech);
  EXPECT_FALSE(widget->playButton()->isEnabled());
  QTest::mouseClick(widget->pauseButton(), Qt::LeftButton);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPaused);
  QTest::mouseClick(widget->playButton(), Qt::LeftButton);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);

  // Dragging the slider moves playback when it is let go.
  QSlider* s = widget->positionSlider();
  EXPECT_EQ(s->maximum(), static_cast<int>(player->GetDuration() * 1000));
  s->setSliderDown(true);
  s->setValue(6000);
  s->setSliderDown(false);
  EXPECT_NEAR(player->GetCurrentPosition(), 6.0, 0.05);
  // The slider and the time follow playback.
  QTest::qWait(700);
  EXPECT_GT(s->value(), 6000);
  EXPECT_TRUE(widget->StatusText().startsWith(QStringLiteral("0:06 / 0:13")))
      << widget->StatusText().toStdString();

  QTest::mouseClick(widget->stopButton(), Qt::LeftButton);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_EQ(s->value(), 0);
  SaveShot(widget->grab(), QStringLiteral("media_player_stopped"));
}

struct TemplateSize {
  QSize size;
  bool sliderShown;
};
void PrintTo(const TemplateSize& t, std::ostream* os) { *os << t.size.width() << "x" << t.size.height(); }

// The sizes the page templates give the player: a box, a wide strip and a
// small strip one button high. The time or the failure stays in sight.
class PlayerSize : public PlayerTest, public ::testing::WithParamInterface<TemplateSize> {};

TEST_P(PlayerSize, StatusStaysVisibleInEveryTemplateSize) {
  const TemplateSize& r = GetParam();
  widget->show();
  widget->resize(r.size);
  player->SetFileName("listen\\text.mp3");
  QCoreApplication::processEvents();
  const QLabel* status = widget->findChild<QLabel*>();
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_GT(status->width(), 30);
  EXPECT_EQ(widget->positionSlider()->isVisible(), r.sliderShown);
  EXPECT_EQ(widget->toolTip(), QStringLiteral("无法播放 text.mp3"));
  SaveShot(widget->grab(), QStringLiteral("media_player_%1x%2").arg(r.size.width()).arg(r.size.height()));
  player->SetFileName(speech);
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget->positionSlider()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(PlayerTest, PlayerSize,
                         ::testing::Values(TemplateSize{{200, 44}, true}, TemplateSize{{390, 26}, true},
                                           TemplateSize{{108, 26}, false}),
                         [](const ::testing::TestParamInfo<TemplateSize>& i) {
                           return CaseName(i.index, std::to_string(i.param.size.width()) + "x" +
                                                        std::to_string(i.param.size.height()));
                         });

TEST_F(PlayerTest, DisabledPlayerIgnoresItsButtonsButNotThePage) {
  widget->show();
  player->SetEnabled(false);
  player->SetFileName(speech);
  QTest::mouseClick(widget->pauseButton(), Qt::LeftButton);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying) << "the user cannot operate a disabled player";
  player->Pause();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPaused) << "the page still can";
  player->SetEnabled(true);
  QTest::mouseClick(widget->playButton(), Qt::LeftButton);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
}

TEST_F(PlayerTest, DestroyedWhilePlayingWithEventsPending) {
  for (int i = 0; i < 5; ++i) {
    auto p = std::make_unique<CMediaPlayer2>();
    p->player()->SetFileName(speech);
    p->player()->SetCurrentPosition(3);
    p.reset();
    QTest::qWait(10);  // any queued wake-up for the destroyed player is dropped
  }
  player->SetFileName(speech);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
}

}  // namespace

namespace {

// Without the audio plugin the program still runs: the player says why
// nothing plays, and the sounds play nothing. Run in a helper process of
// this binary, since a process tries to load the plugin only once.
TEST(AudioPlugin, MissingPluginIsReportedClearly) {
  if (qEnvironmentVariableIsSet("DRAVIK_HELPER_NO_PLUGIN")) {
    UseNullAudio();
    TempLibrary lib;
    lib.write(QStringLiteral("listen/a.mp3"), Fixture("speech.mp3"));
    lib.write(QStringLiteral("excellnt.wav"), Fixture("blip.wav"));
    CMediaPlayer2 widget;
    QSignalSpy errors(widget.player(), &IMediaPlayer::errorOccurred);
    widget.player()->SetFileName("listen\\a.mp3");
    EXPECT_EQ(widget.player()->GetPlayState(), IMediaPlayer::mpStopped);
    EXPECT_FALSE(widget.player()->HasFile());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(widget.StatusText().startsWith(QStringLiteral("无法播放：没有可用的播放组件（")))
        << widget.StatusText().toStdString();
    EXPECT_TRUE(widget.StatusText().contains(QStringLiteral("libdravik-mpv.so")));
    EXPECT_FALSE(media::BackendLoaded());
    CFeedbackSounds sounds;
    sounds.PlaySoundAsync("excellnt.wav");
    EXPECT_FALSE(sounds.IsSoundPlaying());
    return;
  }
  QProcess helper;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DRAVIK_HELPER_NO_PLUGIN"), QStringLiteral("1"));
  env.insert(QStringLiteral("DRAVIK_PLUGIN_DIR"),
             QDir::tempPath() + QStringLiteral("/no-such-plugin-folder"));
  helper.setProcessEnvironment(env);
  helper.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=AudioPlugin.MissingPluginIsReportedClearly")});
  ASSERT_TRUE(helper.waitForFinished(30000));
  const QByteArray out = helper.readAllStandardOutput() + helper.readAllStandardError();
  EXPECT_EQ(helper.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("the audio plugin cannot be loaded")) << out.toStdString();
}

// Opening a recording loads the plugin and says how long that took.
TEST(AudioPlugin, FirstRecordingLoadsThePlugin) {
  UseNullAudio();
  TempLibrary lib;
  lib.write(QStringLiteral("listen/a.mp3"), Fixture("speech.mp3"));
  CMediaPlayer2 widget;
  widget.player()->SetFileName("listen\\a.mp3");
  EXPECT_TRUE(media::BackendLoaded());
  EXPECT_GE(media::BackendLoadMs(), 0.0);
  EXPECT_NEAR(widget.player()->GetDuration(), kSpeechLength, 0.1);
}

}  // namespace

namespace {

// The same file set again starts again from its beginning without a new
// load; a file changed on disk since is loaded anew.
TEST_F(PlayerTest, SameFileAgainRestartsAndAChangedFileIsLoadedAnew) {
  player->SetFileName(speech);
  ASSERT_TRUE(WaitFor([&] { return player->GetCurrentPosition() > 0.5; }, 3000));
  QSignalSpy states(player, &IMediaPlayer::playStateChanged);
  player->SetFileName(speech);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_EQ(player->GetCurrentPosition(), 0.0);
  ASSERT_EQ(states.size(), 2) << "stopped, then playing, as a fresh open says";
  EXPECT_EQ(states.at(0).at(0).toLongLong(), long(IMediaPlayer::mpStopped));
  EXPECT_NEAR(player->GetDuration(), kSpeechLength, 0.1);
  QTest::qWait(300);
  EXPECT_GT(player->GetCurrentPosition(), 0.1);
  EXPECT_LT(player->GetCurrentPosition(), 0.5);

  lib.write(QStringLiteral("listen/听力一.mp3"), Fixture("blip.wav"));
  player->SetFileName(speech);
  EXPECT_NEAR(player->GetDuration(), 0.3, 0.05) << "the new content is read";
}

// One core serves every player: the player opening a recording takes it,
// and the one that had it keeps what the user sees of it (file, length,
// paused position; a playing one stops, as leaving its page would). Played
// again, it takes the core back and goes on from its position exactly, with
// no signal of a new file; the same file set again restarts as usual.
TEST_F(PlayerTest, PlayersShareOneCore) {
  auto* a = qobject_cast<CAudioPlayer*>(player);
  ASSERT_NE(a, nullptr);
  lib.write(QStringLiteral("listen/second.mp3"), Fixture("speech.mp3"));
  CMediaPlayer2 otherWidget;
  auto* b = qobject_cast<CAudioPlayer*>(otherWidget.player());
  player->SetFileName(speech);
  player->Pause();
  player->SetCurrentPosition(6.0);
  QTest::qWait(100);
  QSignalSpy durations(player, &IMediaPlayer::durationChanged);
  QSignalSpy states(player, &IMediaPlayer::playStateChanged);
  b->SetFileName("listen\\second.mp3");
  EXPECT_TRUE(b->HasCore());
  EXPECT_FALSE(a->HasCore());
  EXPECT_EQ(b->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_NEAR(b->GetDuration(), kSpeechLength, 0.1);
  EXPECT_TRUE(player->HasFile());
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPaused);
  EXPECT_NEAR(player->GetDuration(), kSpeechLength, 0.1);
  EXPECT_DOUBLE_EQ(player->GetCurrentPosition(), 6.0);
  EXPECT_TRUE(states.isEmpty());

  // Back to the first: the second, playing, stops at its start.
  QTest::qWait(200);
  QSignalSpy otherStates(b, &IMediaPlayer::playStateChanged);
  player->Play();
  EXPECT_TRUE(a->HasCore());
  EXPECT_FALSE(b->HasCore());
  ASSERT_EQ(otherStates.size(), 1);
  EXPECT_EQ(otherStates.at(0).at(0).toLongLong(), long(IMediaPlayer::mpStopped));
  EXPECT_EQ(b->GetCurrentPosition(), 0.0);
  QTest::qWait(300);
  const double t = player->GetCurrentPosition();
  EXPECT_GT(t, 6.1);
  EXPECT_LT(t, 6.5);
  EXPECT_TRUE(durations.isEmpty());
  ASSERT_EQ(states.size(), 1);
  EXPECT_EQ(states.at(0).at(0).toLongLong(), long(IMediaPlayer::mpPlaying));

  // A seek takes the core back too; the same file set again restarts.
  b->SetCurrentPosition(2.0);
  EXPECT_TRUE(b->HasCore());
  EXPECT_NEAR(b->GetCurrentPosition(), 2.0, 0.01);
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpStopped);
  states.clear();
  player->SetFileName(speech);
  EXPECT_TRUE(a->HasCore());
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_EQ(player->GetCurrentPosition(), 0.0);
  ASSERT_EQ(states.size(), 1) << "it was stopped already";
  EXPECT_EQ(states.at(0).at(0).toLongLong(), long(IMediaPlayer::mpPlaying));
  EXPECT_TRUE(durations.isEmpty());
  QTest::qWait(300);
  EXPECT_GT(player->GetCurrentPosition(), 0.1);
}

}  // namespace
