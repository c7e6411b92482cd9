// The dictation page's check, its keys and the one-segment mode, on the real
// page with a real recording played to mpv's null output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "library/DictationCheck.h"
#include "listening_pagehost.h"
#include "media/MediaPlayer2.h"
#include "pages/reading/DictationPage.h"
#include "platform/msgbox.h"
#include "widgets/EmbossButton.h"
#include "widgets/RtfEdit.h"

namespace {

class DictationCheckPageTest : public ::testing::Test {
 protected:
  // The real player's timings are at the normal speed, which is one setting
  // of the program; the keys test changes it and sets it back.
  DictationCheckPageTest() { CMediaPlayer2::ChangeSpeed(1.0); }
  ~DictationCheckPageTest() override { CMediaPlayer2::ChangeSpeed(1.0); }

  void SetUp() override {
    host.lib.write(QStringLiteral("listen/第一课.mp3"), SpeechRecording());
    host.lib.write(QStringLiteral("listen/第二课.mp3"), SpeechRecording());
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    host.view.SetActivePage(page.get());
    QApplication::setActiveWindow(&host.view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
  }
  // A lesson with saved breakpoints and typed text, as a previous run left it.
  void saved(const char* utf8Lesson, const QByteArray& dd, const QByteArray& rtf) {
    host.lib.write(QStringLiteral("alice_Folder/listen.tst"),
                   host.lib.read(QStringLiteral("alice_Folder/listen.tst")) + gbk(utf8Lesson) + "\n");
    host.lib.write(QStringLiteral("alice_Folder/%1.dd").arg(QString::fromUtf8(utf8Lesson)), dd);
    host.lib.write(QStringLiteral("alice_Folder/%1.rtf").arg(QString::fromUtf8(utf8Lesson)), rtf);
  }
  // The colour of the n-th occurrence of word in a box (whole words).
  static QColor colourOf(CRtfEdit* box, const QString& word, int n = 0) {
    QTextCursor c(box->document());
    for (int k = 0; k <= n; ++k) c = box->document()->find(word, c, QTextDocument::FindWholeWords);
    if (c.isNull()) return QColor();
    QTextCursor at(box->document());
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat().foreground().color();
  }
  void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
  double position() const { return page->player()->GetCurrentPosition(); }
  // Lets playback run for ms, reading the position as a student's page would.
  void playFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QTest::qWait(20);
      position();
    }
  }
  long state() const { return page->player()->GetPlayState(); }

  PageHost host{"alice"};
  std::unique_ptr<CDictationPage> page = std::make_unique<CDictationPage>();
  const QByteArray first = gbk("第一课");
  const QByteArray second = gbk("第二课");
  // The transcript: an English line with its Chinese translation, in GBK.
  const QByteArray transcript =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 "
      "The cat sat on the mat.\\par " +
      gbk("猫坐在垫子上。") + "\\par The end.\\par}";
  const QByteArray typedRtf = "{\\rtf1\\ansi the cat sit on mat please\\par the end\\par}";
};

TEST_F(DictationCheckPageTest, CheckMarksBothBoxesAndChangesNothingSaved) {
  saved("第一课", "0\n", typedRtf);
  host.lib.write(QStringLiteral("listen/第一课.rtf"), transcript);
  page->LoadLesson(first);
  const QByteArray before = page->m_dictation->GetRtf();
  const QString typedText = page->m_dictation->toPlainText();
  QSignalSpy checked(page.get(), &CDictationPage::dictationChecked);
  ASSERT_TRUE(page->m_check->isEnabled());
  QTest::mouseClick(page->m_check, Qt::LeftButton);

  // The transcript with the misspelled word's typed form beside it.
  EXPECT_EQ(page->m_answer->toPlainText(),
            QStringLiteral("The cat sat(sit) on the mat.\n猫坐在垫子上。\nThe end.\n").trimmed() + QString())
      << page->m_answer->toPlainText().toStdString();
  EXPECT_EQ(colourOf(page->m_answer, QStringLiteral("the"), 1), QColor(200, 0, 0)) << "missed: red";
  EXPECT_EQ(colourOf(page->m_answer, QStringLiteral("sat")), QColor(214, 106, 0)) << "misspelled: orange";
  EXPECT_EQ(colourOf(page->m_answer, QStringLiteral("sit")), QColor(214, 106, 0));
  EXPECT_NE(colourOf(page->m_answer, QStringLiteral("cat")), QColor(200, 0, 0)) << "right words stay plain";
  EXPECT_NE(colourOf(page->m_answer, QStringLiteral("mat")), QColor(200, 0, 0));
  // The figures: the Chinese line is left out of an English dictation.
  const auto expected =
      dictation::Compare(QStringLiteral("The cat sat on the mat.\n猫坐在垫子上。\nThe end."),
                         QStringLiteral("the cat sit on mat please\nthe end"));
  EXPECT_EQ(expected.figures.words, 8);
  EXPECT_EQ(page->summaryText(), dictation::Summary(expected));
  EXPECT_TRUE(page->summaryText().startsWith(QStringLiteral("正确率 75.0%")));
  ASSERT_EQ(checked.size(), 1);
  EXPECT_EQ(checked[0][0].toByteArray(), first);
  EXPECT_DOUBLE_EQ(checked[0][1].toDouble(), 0.75);
  EXPECT_EQ(checked[0][2].toInt(), 8);
  ASSERT_TRUE(page->lastCheck().has_value());
  EXPECT_EQ(page->lastCheck()->figures.correct, 6);

  // The dictation box: the extra word and the misspelled form are marked
  // on top of the text, which is as it was.
  const auto marks = page->m_dictation->extraSelections();
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("sit"));
  EXPECT_EQ(marks[1].cursor.selectedText(), QStringLiteral("please"));
  EXPECT_TRUE(marks[1].format.fontStrikeOut());
  EXPECT_EQ(page->m_dictation->GetRtf(), before);
  EXPECT_EQ(page->m_dictation->toPlainText(), typedText);
  host.view.grab().save(QStringLiteral("/tmp/dictation_check.png"));

  // The check changed nothing of the typed text: leaving the lesson leaves
  // its saved file as it was.
  page->LoadLesson(second);
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/第一课.rtf")), typedRtf);
  EXPECT_TRUE(page->m_dictation->extraSelections().isEmpty());
  EXPECT_TRUE(page->summaryText().isEmpty());
  EXPECT_TRUE(page->m_answer->toPlainText().isEmpty());
}

TEST_F(DictationCheckPageTest, TypingAgainTakesTheMarksAway) {
  saved("第一课", "0\n", typedRtf);
  host.lib.write(QStringLiteral("listen/第一课.rtf"), transcript);
  page->LoadLesson(first);
  page->CheckDictation();
  ASSERT_TRUE(page->checkShown());
  ASSERT_FALSE(page->m_dictation->extraSelections().isEmpty());
  page->m_dictation->setFocus();
  page->m_dictation->moveCursor(QTextCursor::End);
  QTest::keyClicks(page->m_dictation, QStringLiteral(" x"));
  EXPECT_FALSE(page->checkShown());
  EXPECT_TRUE(page->m_dictation->extraSelections().isEmpty());
  EXPECT_TRUE(page->summaryText().isEmpty());
  // The transcript stays, without its marks.
  EXPECT_EQ(page->m_answer->toPlainText(),
            QStringLiteral("The cat sat on the mat.\n猫坐在垫子上。\nThe end."));
  EXPECT_NE(colourOf(page->m_answer, QStringLiteral("the"), 1), QColor(200, 0, 0));
  // Hiding the answers after a check clears the box and the summary.
  page->CheckDictation();
  page->HideAnswers();
  EXPECT_TRUE(page->m_answer->toPlainText().isEmpty());
  EXPECT_TRUE(page->summaryText().isEmpty());
}

TEST_F(DictationCheckPageTest, MissingOrEmptyTranscriptIsSaidInTheSummary) {
  MessageRecorder messages;
  QSignalSpy checked(page.get(), &CDictationPage::dictationChecked);
  saved("第一课", "0\n", typedRtf);
  page->LoadLesson(first);
  page->CheckDictation();
  EXPECT_EQ(page->summaryText(), QStringLiteral("没有找到原文 listen//第一课.rtf，无法检查。"));
  EXPECT_FALSE(host.lib.exists(QStringLiteral("listen/第一课.rtf"))) << "the check creates no transcript";
  host.lib.write(QStringLiteral("listen/第一课.rtf"), QByteArray());
  page->CheckDictation();
  EXPECT_EQ(page->summaryText(), QStringLiteral("原文是空的，没有可以检查的词。"));
  host.lib.write(QStringLiteral("listen/第一课.rtf"), "{\\rtf1\\ansi ...\\par}");
  page->CheckDictation();
  EXPECT_EQ(page->summaryText(), QStringLiteral("原文是空的，没有可以检查的词。"));
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(checked.size(), 0);
  EXPECT_FALSE(page->lastCheck().has_value());
  // An empty typed text against a transcript: everything missed.
  host.lib.write(QStringLiteral("listen/第二课.rtf"), transcript);
  page->LoadLesson(second);
  page->CheckDictation();
  EXPECT_TRUE(page->summaryText().startsWith(QStringLiteral("正确率 0.0%")));
  EXPECT_EQ(checked.size(), 1);
}

TEST_F(DictationCheckPageTest, KeysWorkWhileTypingAndAreInTheTooltips) {
  // Before the first lesson the keys do nothing.
  page->m_dictation->setFocus();
  key(Qt::Key_F3);
  EXPECT_EQ(state(), IMediaPlayer::mpStopped);

  saved("第一课", "0\n3.\n6.\n", typedRtf);
  host.lib.write(QStringLiteral("listen/第一课.rtf"), transcript);
  page->LoadLesson(first);
  page->m_dictation->setFocus();
  const QString typed = page->m_dictation->toPlainText();

  key(Qt::Key_F3);  // normal play from the selected breakpoint
  EXPECT_EQ(state(), IMediaPlayer::mpPlaying);
  QTest::qWait(400);
  key(Qt::Key_F8);  // insert a breakpoint where it plays
  ASSERT_EQ(page->Breakpoints().size(), 4);
  EXPECT_NEAR(breakpoints::Time(page->Breakpoints().at(1)), 0.4, 0.2);
  EXPECT_EQ(page->SelectedIndex(), 1);
  key(Qt::Key_F7);  // next segment
  EXPECT_EQ(page->SelectedIndex(), 2);
  key(Qt::Key_F2);  // loop it
  EXPECT_TRUE(page->looping());
  EXPECT_DOUBLE_EQ(page->loopStart(), 3.0);
  key(Qt::Key_F5);  // previous segment moves the loop
  EXPECT_EQ(page->SelectedIndex(), 1);
  EXPECT_LT(page->loopStart(), 1.0);
  key(Qt::Key_F4);  // pause
  EXPECT_EQ(state(), IMediaPlayer::mpPaused);
  key(Qt::Key_F4);  // and resume
  EXPECT_EQ(state(), IMediaPlayer::mpPlaying);
  EXPECT_TRUE(page->looping());
  // Slower and faster: the speed of every player, and the loop's period.
  const double speed = page->player()->GetSpeed();
  key(Qt::Key_F9);
  EXPECT_NEAR(page->player()->GetSpeed(), speed - 0.1, 1e-9);
  EXPECT_EQ(page->timers().Interval(CDictationPage::kLoopTimer),
            breakpoints::LoopPeriodMs(page->loopStart(), 3.0, speed - 0.1));
  key(Qt::Key_F11);
  EXPECT_NEAR(page->player()->GetSpeed(), speed, 1e-9);
  key(Qt::Key_F3);  // normal play ends the loop
  EXPECT_FALSE(page->looping());
  key(Qt::Key_F12);  // check
  EXPECT_TRUE(page->checkShown());

  // The keys typed nothing, and the caret stayed in the dictation box.
  EXPECT_EQ(page->m_dictation->toPlainText(), typed);
  EXPECT_EQ(QApplication::focusWidget(), page->m_dictation);
  // Each key is shown in its button's tooltip.
  EXPECT_EQ(page->m_buttons[2]->toolTip(), QStringLiteral("区域循环（F2）"));
  EXPECT_EQ(page->m_buttons[3]->toolTip(), QStringLiteral("正常播放（F3）"));
  EXPECT_EQ(page->m_buttons[4]->toolTip(), QStringLiteral("插入断点（F8）"));
  EXPECT_EQ(page->m_buttons[8]->toolTip(), QStringLiteral("选择上段（F5）"));
  EXPECT_EQ(page->m_buttons[9]->toolTip(), QStringLiteral("选择下段（F7）"));
  EXPECT_EQ(page->m_check->toolTip(), QStringLiteral("检查听写（F12）"));
  EXPECT_EQ(page->m_player->pauseButton()->toolTip(), QStringLiteral("暂停/继续（F4）"));
  EXPECT_EQ(page->m_player->speedButton()->toolTip(), QStringLiteral("播放速度（慢一档 F9，快一档 F11）"));
}

// A paused loop waits; resumed, it plays on to the segment's end and then
// restarts at the segment's start as before.
TEST_F(DictationCheckPageTest, PausedLoopResumesWhereItPaused) {
  saved("第一课", "0\n3.\n5.\n", typedRtf);
  page->LoadLesson(first);
  page->m_list->setCurrentRow(1);
  page->RegionLoop();
  playFor(500);
  page->TogglePause();
  ASSERT_EQ(state(), IMediaPlayer::mpPaused);
  const double pausedAt = position();
  EXPECT_GT(pausedAt, 3.1);
  EXPECT_LT(pausedAt, 3.6);
  QTest::qWait(2300);  // longer than the loop's period: no restart while paused
  EXPECT_EQ(state(), IMediaPlayer::mpPaused);
  EXPECT_NEAR(position(), pausedAt, 0.05);
  page->TogglePause();
  ASSERT_EQ(state(), IMediaPlayer::mpPlaying);
  // The restarts, timed from the resume: the first when the rest of the
  // period (2 s less the 0.5 s played) has passed, then every 2 s.
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> restarts;
  double last = position(), lowest = last, highest = last;
  while (clock.elapsed() < 4200) {
    QTest::qWait(20);
    const double t = position();
    if (t < last - 0.5) restarts.push_back(clock.elapsed());
    if (restarts.empty()) {
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
    last = t;
  }
  EXPECT_GE(lowest, pausedAt - 0.05) << "plays on from where it paused";
  EXPECT_GT(highest, pausedAt + 1.0);
  EXPECT_LT(highest, 5.3) << "and no further than about the segment's end";
  ASSERT_GE(restarts.size(), 2u);
  EXPECT_NEAR(double(restarts[0]), 1500.0, 250.0);
  EXPECT_NEAR(double(restarts[1] - restarts[0]), 2000.0, 250.0);
}

TEST_F(DictationCheckPageTest, OneSegmentAtATimePausesAtEachSegmentsEnd) {
  saved("第一课", "0\n2.\n3.5\n5.\n", typedRtf);
  page->LoadLesson(first);
  ASSERT_TRUE(page->m_oneSegment->isEnabled());
  QTest::mouseClick(page->m_oneSegment, Qt::LeftButton);
  ASSERT_TRUE(page->oneSegmentMode());
  page->m_list->setCurrentRow(1);
  page->m_dictation->setFocus();

  struct Step {
    int key;
    int selected;
    double start, end;
  } steps[] = {
      {Qt::Key_F3, 1, 2.0, 3.5},  // play the selected segment once
      {Qt::Key_F7, 2, 3.5, 5.0},  // the next one
      {Qt::Key_F5, 1, 2.0, 3.5},  // the previous one
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.selected);
    key(s.key);
    EXPECT_EQ(page->SelectedIndex(), s.selected);
    EXPECT_EQ(state(), IMediaPlayer::mpPlaying);
    EXPECT_NEAR(position(), s.start, 0.05);
    ASSERT_TRUE(WaitFor([&] { return state() != IMediaPlayer::mpPlaying; }, 4000));
    EXPECT_EQ(state(), IMediaPlayer::mpPaused);
    EXPECT_GE(position(), s.end);
    EXPECT_LT(position(), s.end + 0.1) << "pauses at the segment's end";
    EXPECT_FALSE(page->playingOneSegment());
  }
  // The pause key resumes past the end; the next segment key plays the next one.
  key(Qt::Key_F4);
  EXPECT_EQ(state(), IMediaPlayer::mpPlaying);
  // Without the mode, play runs on past the segment's end.
  QTest::mouseClick(page->m_oneSegment, Qt::LeftButton);
  EXPECT_FALSE(page->oneSegmentMode());
  page->player()->Stop();
  page->m_list->setCurrentRow(1);
  page->NormalPlay();
  QTest::qWait(1800);
  EXPECT_EQ(state(), IMediaPlayer::mpPlaying);
  EXPECT_GT(position(), 3.6);
}

}  // namespace
