// The dictation page: lessons, the breakpoint list, looping and saving, on
// the real player with a real recording where playback matters, and on a
// scripted player where a test needs exact play states and positions.
#include <gtest/gtest.h>

#include <QListWidget>

#include "listening_pagehost.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/DictationPage.h"
#include "widgets/RtfEdit.h"
#include "platform/msgbox.h"

namespace {

using Items = QList<QByteArray>;

// Fixture with two pages in one view, the dictation page active, working in a temporary library as
// user alice. A test uses the real player unless it calls script(). Both script() and saved()
// belong before LoadLesson, because loading measures the recording's duration and reads the saved
// files.
class DictationPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.lib.write(QStringLiteral("listen/第一课.mp3"), SpeechRecording());
    host.lib.write(QStringLiteral("listen/第二课.mp3"), SpeechRecording());
    host.view.AddPage(other.get());
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    host.view.SetActivePage(page.get());
  }

  // A lesson whose saved breakpoints are items, as a previous run left it.
  void saved(const char* utf8Lesson, const QByteArray& ddContent, const QByteArray& rtf = {}) {
    // The lesson's name is appended to what listen.tst already holds, so several calls in one test
    // add up. The listing matters as much as the .dd file: a lesson that is not listed opens as a
    // new one.
    host.lib.write(QStringLiteral("alice_Folder/listen.tst"),
                   host.lib.read(QStringLiteral("alice_Folder/listen.tst")) + gbk(utf8Lesson) + "\n");
    host.lib.write(QStringLiteral("alice_Folder/%1.dd").arg(QString::fromUtf8(utf8Lesson)), ddContent);
    // Without text no .rtf is written, which lets a test open a lesson whose text file is missing.
    if (!rtf.isEmpty())
      host.lib.write(QStringLiteral("alice_Folder/%1.rtf").arg(QString::fromUtf8(utf8Lesson)), rtf);
  }
  // The scripted player in place of the real one, with the lessons' lengths.
  void script() {
    // The keys are paths as the program writes them, with a backslash and GBK bytes. The 20 s for
    // the first lesson is the upper limit in the nudge rows and the end of its last segment in the
    // loop tests.
    scripted.durations[gbk("listen\\第一课.mp3")] = 20.0;
    scripted.durations[gbk("listen\\第二课.mp3")] = 30.0;
    page->UsePlayer(&scripted);
  }
  // Sets the player's fields directly instead of going through the page, so a test can pick any
  // position at once. The file is the first lesson's, so that lesson should be the open one.
  void playingAt(double t) {
    scripted.file = gbk("listen\\第一课.mp3");
    scripted.state = IMediaPlayer::mpPlaying;
    scripted.position = t;
  }
  // Gives -1 when no row is selected.
  int selected() const { return page->m_list->currentRow(); }
  QString dictationText() const { return page->m_dictation->toPlainText(); }

  // Declared before the pages and so destroyed after them: the dictation page's destructor still
  // saves the open lesson into this library.
  PageHost host{"alice"};
  std::unique_ptr<CPropertyViewPage> other = std::make_unique<CPropertyViewPage>(148);
  std::unique_ptr<CDictationPage> page = std::make_unique<CDictationPage>();
  ScriptedPlayer scripted;
  const QByteArray first = gbk("第一课");
  const QByteArray second = gbk("第二课");
};

TEST_F(DictationPageTest, ControlsAreDisabledUntilTheFirstLesson) {
  for (CEmbossButton* b : page->m_buttons) {
    // Stops the test at an empty slot in the button array before the next line would dereference
    // it.
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isEnabled());
  }
  EXPECT_FALSE(page->m_list->isEnabled());
  EXPECT_TRUE(page->m_dictation->isEnabled());
  EXPECT_FALSE(page->m_dictation->isReadOnly());
  EXPECT_TRUE(page->m_answer->isReadOnly());
  page->LoadLesson(first);
  for (CEmbossButton* b : page->m_buttons) EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(page->m_list->isEnabled());
}

TEST_F(DictationPageTest, NewLessonHasOneBreakpointAndIsMeasuredButNotPlayed) {
  page->LoadLesson(first);
  // A lesson that is not in listen.tst starts with the single breakpoint "0" instead of an empty
  // list.
  EXPECT_EQ(page->Breakpoints(), Items{"0"});
  EXPECT_EQ(selected(), 0);
  // The window's own focus widget is asked, which does not depend on the window being the active
  // one on the desktop.
  EXPECT_EQ(page->window()->focusWidget(), page->m_list);
  EXPECT_TRUE(dictationText().isEmpty());
  // The length is known although the player holds no file afterwards, so measuring must leave
  // nothing loaded or playing.
  EXPECT_NEAR(page->duration(), kSpeechLength, 0.1);
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_FALSE(page->player()->HasFile());
  // Opened but not left: nothing is saved yet.
  EXPECT_FALSE(host.lib.exists(QStringLiteral("alice_Folder/第一课.dd")));
  EXPECT_FALSE(host.lib.exists(QStringLiteral("alice_Folder/第一课.rtf")));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/listen.tst")), QByteArray());
}

TEST_F(DictationPageTest, LeavingALessonSavesItsWorkAndReopeningRestoresIt) {
  script();
  page->LoadLesson(first);
  playingAt(4.5);
  page->InsertBreakpoint();
  playingAt(12.25);
  page->InsertBreakpoint();
  page->m_dictation->setPlainText(QStringLiteral("one two three 听写"));

  // Loading another lesson first saves the open one: its breakpoints, its typed text and its line
  // in listen.tst. Only then are the list and the box filled for the new lesson.
  page->LoadLesson(second);
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第一课.dd")), QByteArray("0\n4.5\n12.25\n"));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/listen.tst")), first + "\n");
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/第一课.rtf")).startsWith("{\\rtf"));
  EXPECT_EQ(page->Breakpoints(), Items{"0"});
  EXPECT_TRUE(dictationText().isEmpty());
  EXPECT_DOUBLE_EQ(page->duration(), 30.0);

  page->LoadLesson(first);
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "4.5", "12.25"}));
  // The selection is not saved: inserting 12.25 had selected row 2, but a loaded lesson starts at
  // row 0.
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(dictationText(), QStringLiteral("one two three 听写"));
  // The second lesson was left unchanged: its files are written all the same.
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第二课.dd")), QByteArray("0\n"));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/listen.tst")), first + "\n" + second + "\n");
}

TEST_F(DictationPageTest, SavedBreakpointFileIsReadAndWrittenBackItemForItem) {
  saved("第一课", "0\r\n3.5\r\n5.e-002\r\n7.25");  // CR LF, no end on the last line
  page->LoadLesson(first);
  // Loading does not sort. 5.e-002 is 0.05 and would belong right after "0", yet it keeps its
  // place behind 3.5, and saving writes it back there.
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "3.5", "5.e-002", "7.25"}));
  EXPECT_TRUE(dictationText().isEmpty()) << "a missing text file gives an empty box";
  EXPECT_TRUE(host.lib.exists(QStringLiteral("alice_Folder/第一课.rtf"))) << "and is left behind empty";
  page->LoadLesson(first);  // the same lesson again: saved, then shown again
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第一课.dd")), QByteArray("0\n3.5\n5.e-002\n7.25\n"));
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "3.5", "5.e-002", "7.25"}));
}

TEST_F(DictationPageTest, InsertOnlyWhilePlayingInTimeOrder) {
  script();
  saved("第一课", "0\n10.\n");
  page->LoadLesson(first);
  // The position is a usable 4.5 in both rounds, so the play state alone is what refuses the
  // insertion.
  for (long state : {IMediaPlayer::mpStopped, IMediaPlayer::mpPaused}) {
    scripted.state = state;
    scripted.position = 4.5;
    page->InsertBreakpoint();
    EXPECT_EQ(page->Breakpoints(), (Items{"0", "10."}));
  }
  playingAt(4.5);
  page->InsertBreakpoint();
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "4.5", "10."}));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(page->window()->focusWidget(), page->m_list);
  // The insertion point is found from the end of the list, behind the last item that is smaller.
  // For 10.0 that is 4.5 at index 1, so the new item gets index 2 and the older "10." moves to
  // index 3.
  playingAt(10.0);
  page->InsertBreakpoint();
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "4.5", "10.", "10."}));
  EXPECT_EQ(selected(), 2) << "an equal time goes before the older item";
  // Times below 0.1 are written with a three-digit exponent, and the point stays even without
  // decimals, so 0.05 becomes "5.e-002".
  playingAt(0.05);
  page->InsertBreakpoint();
  EXPECT_EQ(page->Breakpoints().at(1), QByteArray("5.e-002"));
}

// One nudge: the saved breakpoint file, the row selected, the direction, and the whole list
// expected afterwards.
struct NudgeRow {
  QByteArray dd;
  int select;
  bool right;
  Items after;
};

// A nudge moves the item by 0.5 s, and a move past a limit is dropped whole, not shortened to fit.
// In the first row 10 would become 9.5, below its neighbour 9.7, so it stays 10. Landing exactly
// on a limit is allowed: 19.5 + 0.5 gives the duration 20, while 19.6 + 0.5 = 20.1 is refused. The
// first breakpoint can be moved too, from 0 to 0.5.
const NudgeRow kNudgeRows[] = {
    {"0\n9.7\n10.\n", 2, false, {"0", "9.7", "10."}},  // 9.7 + 0.5 > 10
    {"0\n9.5\n10.\n", 2, false, {"0", "9.5", "9.5"}},  // may come to equal its predecessor
    {"0\n5.\n", 0, true, {"0.5", "5."}},
    {"0\n5.\n", 0, false, {"0", "5."}},     // never below 0
    {"0\n19.6\n", 1, true, {"0", "19.6"}},  // never past the duration (20)
    {"0\n19.5\n", 1, true, {"0", "20."}},
    {"0\n4.\n4.4\n", 1, true, {"0", "4.", "4.4"}},
    {"0\n4.\n5.\n", 1, false, {"0", "3.5", "5."}},
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DictationNudge : public DictationPageTest, public ::testing::WithParamInterface<NudgeRow> {};

TEST_P(DictationNudge, StaysWithinTheNeighbours) {
  const NudgeRow& r = GetParam();
  script();
  saved("第一课", r.dd);
  page->LoadLesson(first);
  // Must follow LoadLesson, which selects row 0.
  page->m_list->setCurrentRow(r.select);
  r.right ? page->NudgeRight() : page->NudgeLeft();
  EXPECT_EQ(page->Breakpoints(), r.after);
  EXPECT_EQ(selected(), r.select);
}

INSTANTIATE_TEST_SUITE_P(DictationPageTest, DictationNudge, ::testing::ValuesIn(kNudgeRows),
                         [](const ::testing::TestParamInfo<NudgeRow>& i) {
                           // The index keeps the names unique, as gtest requires. The raw text has
                           // line ends and dots that a gtest name may not contain, so it goes
                           // through CaseName.
                           return CaseName(i.index,
                                           i.param.dd.toStdString() + (i.param.right ? " right" : " left"));
                         });

TEST_F(DictationPageTest, DeleteNeverTakesTheFirstBreakpoint) {
  script();
  saved("第一课", "0\n2.\n4.\n");
  page->LoadLesson(first);
  page->DeleteBreakpoint();  // first item selected
  page->m_list->setCurrentRow(-1);
  page->DeleteBreakpoint();  // no selection counts as the first
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "2.", "4."}));
  page->m_list->setCurrentRow(2);
  page->DeleteBreakpoint();
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "2."}));
  // Row 2 was the last one, so after its removal the selection falls back to the new last row.
  EXPECT_EQ(selected(), 1);
}

TEST_F(DictationPageTest, SegmentSelectionStopsAtTheEndsAndMovesARunningLoop) {
  script();
  saved("第一课", "0\n2.\n5.\n");
  page->LoadLesson(first);
  page->SelectPreviousSegment();
  EXPECT_EQ(selected(), 0);
  // Three steps from row 0 in a list of three: the third finds no further row and leaves row 2
  // selected.
  page->SelectNextSegment();
  page->SelectNextSegment();
  page->SelectNextSegment();
  EXPECT_EQ(selected(), 2);
  EXPECT_FALSE(page->looping()) << "no loop was running";

  page->m_list->setCurrentRow(0);
  page->RegionLoop();
  ASSERT_TRUE(page->looping());
  // The segment from 0 to 2 s gives a period of 2000 ms. Each later selection restarts the loop
  // with its own segment: 2 to 5 s gives 3000 ms, and 5 s to the duration of 20 s gives 15000 ms.
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 2000);
  page->SelectNextSegment();
  EXPECT_DOUBLE_EQ(page->loopStart(), 2.0);
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 3000);
  page->SelectNextSegment();  // the last segment ends at the duration
  EXPECT_DOUBLE_EQ(page->loopStart(), 5.0);
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 15000);
  page->SelectPreviousSegment();
  EXPECT_DOUBLE_EQ(page->loopStart(), 2.0);

  // While the loop's playback is stopped, selecting does not move the loop.
  scripted.state = IMediaPlayer::mpStopped;
  // The selection itself still moves to row 0, but the loop keeps its start at 2.0 and stays
  // switched on.
  page->SelectPreviousSegment();
  EXPECT_EQ(selected(), 0);
  EXPECT_DOUBLE_EQ(page->loopStart(), 2.0);
  EXPECT_TRUE(page->looping());
}

TEST_F(DictationPageTest, RegionLoopSetsTheFilePlaysAndSeeksEveryPeriod) {
  script();
  saved("第一课", "0\n2.\n2.\n");
  page->LoadLesson(first);
  // Drops whatever loading the lesson logged, so the comparison below sees the calls of RegionLoop
  // alone.
  scripted.log.clear();
  page->m_list->setCurrentRow(1);
  page->RegionLoop();
  // Latin-1 turns each GBK byte into one character, so the path can be compared byte for byte with
  // the logged text.
  const QString file = QStringLiteral("SetFileName(%1)").arg(QString::fromLatin1(gbk("listen\\第一课.mp3")));
  // The loop starts playback first and seeks afterwards, while normal play from a stop seeks first
  // and then plays.
  EXPECT_EQ(scripted.log, (QStringList{file, "Play", "SetCurrentPosition(2)"}));
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer), 200)
      << "a zero-length segment loops every 0.2 s";
  scripted.log.clear();
  // The handler is called directly, so the test need not wait for a timer to fire.
  page->OnTimer(12);
  EXPECT_TRUE(scripted.log.isEmpty()) << "other timers are ignored";
  page->OnTimer(CDictationPage::kLoopTimer);
  EXPECT_EQ(scripted.log, (QStringList{file, "Play", "SetCurrentPosition(2)"}));
  // Later edits of the list do not change a running loop.
  page->NudgeRight();
  scripted.log.clear();
  page->OnTimer(CDictationPage::kLoopTimer);
  EXPECT_EQ(scripted.log.last(), QStringLiteral("SetCurrentPosition(2)"));
}

TEST_F(DictationPageTest, NormalPlayEndsTheLoopAndPlaysFromTheSelectedBreakpoint) {
  script();
  saved("第一课", "0\n6.5\n");
  page->LoadLesson(first);
  page->RegionLoop();
  playingAt(1.2);
  scripted.log.clear();
  page->NormalPlay();
  EXPECT_FALSE(page->looping());
  EXPECT_FALSE(page->timers().IsRunning(CDictationPage::kLoopTimer));
  // While something is playing, normal play only ends the loop: it neither sets the file nor
  // seeks. From a stop, as below, it does both, using the selected breakpoint.
  EXPECT_TRUE(scripted.log.isEmpty()) << "playback runs on from where it is";

  scripted.state = IMediaPlayer::mpStopped;
  page->m_list->setCurrentRow(1);
  page->NormalPlay();
  const QString file = QStringLiteral("SetFileName(%1)").arg(QString::fromLatin1(gbk("listen\\第一课.mp3")));
  EXPECT_EQ(scripted.log, (QStringList{file, "SetCurrentPosition(6.5)", "Play"}));
}

// The loop on the real player: the segment plays again and again, and the
// position never runs far past the segment's end.
TEST_F(DictationPageTest, LoopRestartsTheSegmentOnTheRealPlayer) {
  saved("第一课", "0\n3.\n4.\n");
  page->LoadLesson(first);
  page->m_list->setCurrentRow(1);
  page->RegionLoop();
  IMediaPlayer* player = page->player();
  EXPECT_EQ(player->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_NEAR(player->GetCurrentPosition(), 3.0, 0.05);
  double highest = 0;
  int restarts = 0;
  // Starts at the segment's start, so the first sample is not taken for a restart.
  double last = 3.0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3300) {
    // Waits inside the event loop. A plain sleep would keep the loop timer from firing.
    QTest::qWait(20);
    const double t = player->GetCurrentPosition();
    highest = std::max(highest, t);
    // A restart shows as a jump back of about 1 s. The 0.5 s threshold keeps small wobbles in the
    // reported position from counting.
    if (t < last - 0.5) ++restarts;
    last = t;
    EXPECT_GE(t, 2.95);
  }
  EXPECT_LT(highest, 4.15) << "the segment restarts within 150 ms of its end";
  // With a 1 s period, restarts fall near 1, 2 and 3 s of the 3.3 s watched. The third may slip
  // past the end, so two are enough.
  EXPECT_GE(restarts, 2);
  EXPECT_LE(restarts, 3);
}

TEST_F(DictationPageTest, NormalPlayOnTheRealPlayerStartsAtTheBreakpoint) {
  saved("第一课", "0\n8.25\n");
  page->LoadLesson(first);
  page->m_list->setCurrentRow(1);
  page->NormalPlay();
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPlaying);
  QTest::qWait(300);
  const double t = page->player()->GetCurrentPosition();
  // After 300 ms the position should be near 8.55. The limits of 8.35 and 8.65 leave room for a
  // slow start and a late wake-up.
  EXPECT_GT(t, 8.25 + 0.1);
  EXPECT_LT(t, 8.25 + 0.4);
  // Inserting while it plays puts the breakpoint at the playing position.
  page->InsertBreakpoint();
  ASSERT_EQ(page->Breakpoints().size(), 3);
  EXPECT_NEAR(breakpoints::Time(page->Breakpoints().at(2)), t, 0.1);
  EXPECT_EQ(selected(), 2);
}

TEST_F(DictationPageTest, LeavingThePageEndsTheLoopAndStopsPlayback) {
  saved("第一课", "0\n3.\n");
  page->LoadLesson(first);
  page->m_list->setCurrentRow(1);
  page->RegionLoop();
  ASSERT_TRUE(host.view.SetActivePage(other.get()));
  EXPECT_FALSE(page->looping());
  EXPECT_FALSE(page->timers().IsRunning(CDictationPage::kLoopTimer));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);
  ASSERT_TRUE(host.view.SetActivePage(page.get()));
  // Leaving the page ends playback but not the lesson: list and selection are still there on
  // return, and the loop does not start again by itself.
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "3."}));
  EXPECT_EQ(selected(), 1);
  EXPECT_FALSE(page->looping());
}

TEST_F(DictationPageTest, ButtonsAndDoubleClickRunTheOperations) {
  script();
  saved("第一课", "0\n5.\n");
  page->LoadLesson(first);
  playingAt(2.5);
  QTest::mouseClick(page->m_buttons[4], Qt::LeftButton);  // 插入断点
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "2.5", "5."}));
  // The inserted breakpoint is the selected one, so this click moves 2.5 to 3.0 and the next one
  // deletes the same item, without the list being touched.
  QTest::mouseClick(page->m_buttons[7], Qt::LeftButton);  // 向右微调
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "3.", "5."}));
  QTest::mouseClick(page->m_buttons[5], Qt::LeftButton);  // 删除断点
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "5."}));
  QListWidget* list = page->m_list;
  // Taken after the deletion, when row 1 is "5.". The double click loops the segment that starts
  // there, hence the loop start of 5.0 below.
  const QRect r = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_TRUE(page->looping());
  EXPECT_DOUBLE_EQ(page->loopStart(), 5.0);
  QTest::mouseClick(page->m_buttons[3], Qt::LeftButton);  // 正常播放
  EXPECT_FALSE(page->looping());
  EXPECT_EQ(page->m_buttons[2]->text(), QStringLiteral("区域循环"));
  SaveShot(host.view.grab(), QStringLiteral("dictation_page"));
}

TEST_F(DictationPageTest, AnswersShowTheTranscriptAndHideAgain) {
  host.lib.write(QStringLiteral("listen/第一课.rtf"), "{\\rtf1\\ansi This is the transcript.\\par}");
  page->LoadLesson(first);
  page->ShowAnswers();
  // The transcript comes from the shared listen folder, not from the user's own folder where the
  // typed text is kept.
  EXPECT_TRUE(page->m_answer->toPlainText().contains(QStringLiteral("This is the transcript.")));
  page->HideAnswers();
  EXPECT_TRUE(page->m_answer->toPlainText().isEmpty());
  // A missing transcript is created empty and shows as an empty box.
  MessageRecorder messages;
  page->LoadLesson(second);
  page->ShowAnswers();
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_TRUE(host.lib.exists(QStringLiteral("listen/第二课.rtf")));
  // Loading a lesson clears the answer box.
  page->LoadLesson(first);
  page->ShowAnswers();
  page->LoadLesson(second);
  EXPECT_TRUE(page->m_answer->toPlainText().isEmpty());
}

TEST_F(DictationPageTest, EmptyBreakpointListLeavesOnlyInsertWorking) {
  script();
  saved("第一课", "");  // emptied outside the program while still recorded
  page->LoadLesson(first);
  // The lesson is listed in listen.tst, so its empty file is taken as it is and no "0" is put in,
  // unlike for a new lesson.
  ASSERT_TRUE(page->Breakpoints().isEmpty());
  // None of these calls has an item to work on. A missing selection otherwise counts as the first
  // row, so each operation has to cope with an empty list as well.
  page->RegionLoop();
  page->NormalPlay();
  page->DeleteBreakpoint();
  page->NudgeLeft();
  page->NudgeRight();
  page->SelectNextSegment();
  page->SelectPreviousSegment();
  EXPECT_FALSE(page->looping());
  EXPECT_TRUE(page->Breakpoints().isEmpty());
  playingAt(3.0);
  page->InsertBreakpoint();
  EXPECT_EQ(page->Breakpoints(), Items{"3."});
  // An empty name empties the list too; the buttons keep their state.
  page->LoadLesson(QByteArray());
  EXPECT_TRUE(page->Breakpoints().isEmpty());
  EXPECT_TRUE(page->m_buttons[0]->isEnabled());
}

TEST_F(DictationPageTest, FailedSaveKeepsThePreviousLesson) {
  script();
  page->LoadLesson(first);
  playingAt(4.0);
  page->InsertBreakpoint();
  // Takes the user's folder away while the lesson has an unsaved breakpoint, so the save that
  // comes with leaving the lesson must fail.
  QDir(host.lib.root() + "/alice_Folder").removeRecursively();
  MessageRecorder messages;
  page->LoadLesson(second);
  // A save covers the breakpoints, the text and listen.tst, yet its failure is reported once, not
  // once per file.
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  // The save comes before anything of the new lesson is shown, so a failure can abandon the switch
  // with the unsaved work still on the page.
  EXPECT_EQ(page->lesson(), first);
  EXPECT_EQ(page->Breakpoints(), (Items{"0", "4."})) << "the list is not emptied";
  // Once the folder is back, leaving the lesson saves it.
  host.lib.mkdir(QStringLiteral("alice_Folder"));
  page->LoadLesson(second);
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第一课.dd")), QByteArray("0\n4.\n"));
}

TEST_F(DictationPageTest, DestroyingThePageSavesTheLesson) {
  script();
  page->LoadLesson(first);
  playingAt(7.5);
  page->InsertBreakpoint();
  page->m_dictation->setPlainText(QStringLiteral("typed before closing"));
  // The page is destroyed with its loop running, and the lesson must be saved all the same.
  page->RegionLoop();
  page.reset();
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第一课.dd")), QByteArray("0\n7.5\n"));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/listen.tst")), first + "\n");
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/第一课.rtf")).contains("typed before closing"));
}

TEST_F(DictationPageTest, AnotherSignInSavesForTheUserWhoWorkedAndStartsEmpty) {
  script();
  page->LoadLesson(first);
  page->m_dictation->setPlainText(QStringLiteral("alice's text"));
  // The document already names bob when the page is initialised again. The page therefore has to
  // save under the user it loaded the lesson for, not under the current name, or alice's text
  // would land in bob's folder.
  host.doc.SetUserName("bob");
  // Saving needs the user's folder to exist, and the later lesson changes save for bob.
  host.lib.mkdir(QStringLiteral("bob_Folder"));
  page->OnInitialUpdate();
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/第一课.rtf")).contains("alice's text"));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/listen.tst")), first + "\n");
  EXPECT_TRUE(page->lesson().isEmpty());
  EXPECT_TRUE(dictationText().isEmpty());
  EXPECT_TRUE(page->Breakpoints().isEmpty());
  // A new sign-in returns the page to its state before the first lesson, buttons included. Loading
  // an empty lesson name empties the list but leaves the buttons enabled.
  EXPECT_FALSE(page->m_buttons[0]->isEnabled());
  page->LoadLesson(second);
  // No lesson was open after the sign-in, so loading the second one had nothing to save for bob.
  EXPECT_FALSE(host.lib.exists(QStringLiteral("bob_Folder/第一课.rtf")));
  page->LoadLesson(first);
  EXPECT_EQ(host.lib.read(QStringLiteral("bob_Folder/listen.tst")), second + "\n");
  EXPECT_TRUE(dictationText().isEmpty()) << "bob does not see alice's text";
}

}  // namespace
