// The listening page on the real player, playing a real recording to mpv's
// null audio output.
#include <gtest/gtest.h>

#include "listening_pagehost.h"
#include "media/MediaPlayer2.h"
#include "pages/reading/ListeningPage.h"
#include "platform/msgbox.h"

namespace {

// Drives a listening page inside a real property view and checks how it steers its player. SetUp
// stores a recording in the temporary library, adds two pages and makes the listening page active,
// so each test starts with nothing loaded. LoadLesson turns a GBK lesson name into a path under
// listen, and the tests then read the player's state. The last test swaps in the scripted player
// to see the exact calls.
class ListeningPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.lib.write(QStringLiteral("listen/泛听一.mp3"), SpeechRecording());
    host.view.AddPage(other.get());
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    host.view.SetActivePage(page.get());
  }
  // Declared before the pages because members are destroyed in reverse order: both pages go before
  // the view that holds them.
  PageHost host{"alice"};
  std::unique_ptr<CPropertyViewPage> other = std::make_unique<CPropertyViewPage>(148);
  std::unique_ptr<CListeningPage> page = std::make_unique<CListeningPage>();
  const QByteArray lesson = gbk("泛听一");
};

TEST_F(ListeningPageTest, PickingALessonStartsItsRecording) {
  ASSERT_NE(page->m_player, nullptr);
  EXPECT_TRUE(page->m_player->isEnabled());
  page->LoadLesson(lesson);
  EXPECT_EQ(page->player()->GetFileName(), gbk("listen\\泛听一.mp3"));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_NEAR(page->player()->GetDuration(), kSpeechLength, 0.1);

  // The same lesson again sets the same file again: it starts over.
  ASSERT_TRUE(WaitFor([&] { return page->player()->GetCurrentPosition() > 0.6; }, 3000));
  page->LoadLesson(lesson);
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPlaying);
  // Playback had passed 0.6 s, so a position below 0.3 s shows a restart.
  EXPECT_LT(page->player()->GetCurrentPosition(), 0.3);
}

TEST_F(ListeningPageTest, LeavingThePageStopsOnlyAPlayingRecording) {
  page->LoadLesson(lesson);
  ASSERT_TRUE(host.view.SetActivePage(other.get()));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);
  // Coming back does not restart it.
  ASSERT_TRUE(host.view.SetActivePage(page.get()));
  // Runs the event loop, so a delayed restart would show up here.
  QTest::qWait(100);
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);

  page->player()->Play();
  page->player()->Pause();
  ASSERT_TRUE(host.view.SetActivePage(other.get()));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPaused);
}

TEST_F(ListeningPageTest, MissingRecordingIsLeftToThePlayer) {
  MessageRecorder messages;
  // Gives the player something to stop when the next load fails.
  page->LoadLesson(lesson);
  page->LoadLesson(gbk("没有的课"));
  EXPECT_TRUE(messages.messages().empty()) << "the page reports nothing itself";
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped) << "the previous recording ended";
  EXPECT_EQ(page->m_player->StatusText(), QStringLiteral("没有找到 没有的课.mp3"));
}

TEST_F(ListeningPageTest, InitialUpdateEnablesThePlayer) {
  ScriptedPlayer scripted;
  scripted.enabled = false;
  page->UsePlayer(&scripted);
  page->OnInitialUpdate();
  EXPECT_TRUE(scripted.enabled);
  page->LoadLesson(lesson);
  // SetEnabled is not logged, so one entry proves that loading needs no separate Play call.
  // fromLatin1 maps each GBK byte to one character, as the scripted player's log does.
  EXPECT_EQ(
      scripted.log,
      QStringList{QStringLiteral("SetFileName(%1)").arg(QString::fromLatin1(gbk("listen\\泛听一.mp3")))});
}

}  // namespace
