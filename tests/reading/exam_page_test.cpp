// The exam paper page: papers with their saved sheets, the recording started
// with "开始考试" on the real player, and the answer key that must exist.
#include <gtest/gtest.h>

#include <QDir>

#include "listening_pagehost.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/ExamPaperPage.h"
#include "widgets/RtfEdit.h"
#include "platform/msgbox.h"

namespace {

// Runs a real page inside a hosted view over a library on disk. June gets a text, a recording and
// a key; January has a text and nothing else, which gives the missing-key case. Tests drive the
// page through LoadLesson, which first saves the outgoing sheet and lists its paper in the user's
// folder, then shows the next paper. They check the boxes and the player on one side and the files
// written on the other.
class ExamPaperPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.lib.write(QStringLiteral("test/2004年6月.rtf"), "{\\rtf1\\ansi Paper of June.\\par}");
    host.lib.write(QStringLiteral("test/2004年6月.mp3"), SpeechRecording());
    host.lib.write(QStringLiteral("test/2004年6月_Ans.rtf"), "{\\rtf1\\ansi Key of June.\\par}");
    host.lib.write(QStringLiteral("test/2005年1月.rtf"), "{\\rtf1\\ansi Paper of January.\\par}");
    // A second page is added so that a test can leave the exam page and come back to it.
    host.view.AddPage(other.get());
    host.view.AddPage(page.get());
    host.view.show();
    host.view.OnInitialUpdate();
    host.view.SetActivePage(page.get());
  }
  QString sheet() const { return page->m_sheet->toPlainText(); }

  // Declared before the pages, so it is destroyed after them: the page's destructor still writes
  // the sheet into this library.
  PageHost host{"alice"};
  std::unique_ptr<CPropertyViewPage> other = std::make_unique<CPropertyViewPage>(148);
  std::unique_ptr<CExamPaperPage> page = std::make_unique<CExamPaperPage>();
  // Paper names are GBK bytes, the form test.tst holds, so the list can be compared with them
  // directly.
  const QByteArray june = gbk("2004年6月");
  const QByteArray january = gbk("2005年1月");
};

TEST_F(ExamPaperPageTest, ButtonsWaitForTheFirstPaper) {
  for (CEmbossButton* b : {page->m_start, page->m_show, page->m_hide}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(page->m_answer->isReadOnly());
  EXPECT_TRUE(page->m_paperBox->isReadOnly());
  EXPECT_FALSE(page->m_sheet->isReadOnly());
  page->LoadLesson(june);
  for (CEmbossButton* b : {page->m_start, page->m_show, page->m_hide}) EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(page->m_paperBox->toPlainText().contains(QStringLiteral("Paper of June.")));
  EXPECT_TRUE(sheet().isEmpty());
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped) << "the recording waits for 开始考试";
}

TEST_F(ExamPaperPageTest, SheetsAreSavedPerPaperAndComeBack) {
  page->LoadLesson(june);
  page->m_sheet->setPlainText(QStringLiteral("1. A  2. C"));
  page->LoadLesson(january);
  // A paper is listed when it is left, not when it is opened: January is on show here but not yet
  // in the list.
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/test.tst")), june + "\n");
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/2004年6月.rtf")).contains("1. A  2. C"));
  EXPECT_TRUE(sheet().isEmpty());
  EXPECT_TRUE(page->m_paperBox->toPlainText().contains(QStringLiteral("Paper of January.")));

  page->m_sheet->setPlainText(QStringLiteral("January answers"));
  page->LoadLesson(june);
  EXPECT_EQ(sheet(), QStringLiteral("1. A  2. C"));
  // The same paper again: saved, then shown again with that sheet.
  page->m_sheet->setPlainText(QStringLiteral("1. B"));
  // Saving has to come before loading here; the other way round, the stored "1. A  2. C" would
  // replace "1. B".
  page->LoadLesson(june);
  EXPECT_EQ(sheet(), QStringLiteral("1. B"));
  page->LoadLesson(january);
  EXPECT_EQ(sheet(), QStringLiteral("January answers"));
  // June was left three times and January once, yet each has one line, in the order they were
  // first left.
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/test.tst")), june + "\n" + january + "\n");
}

TEST_F(ExamPaperPageTest, StartExamPlaysTheRecordingUntilThePaperChanges) {
  page->LoadLesson(june);
  QTest::mouseClick(page->m_start, Qt::LeftButton);
  EXPECT_EQ(page->player()->GetFileName(), gbk("test\\2004年6月.mp3"));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPlaying);
  // Playing past 0.5 first means that a position below 0.3 after the second start can come from a
  // restart alone.
  ASSERT_TRUE(WaitFor([&] { return page->player()->GetCurrentPosition() > 0.5; }, 3000));
  // Pressed again while playing: the file is set anew and starts over.
  page->StartExam();
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpPlaying);
  EXPECT_LT(page->player()->GetCurrentPosition(), 0.3);

  page->LoadLesson(june);  // even the same paper stops it
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);
  EXPECT_FALSE(page->player()->HasFile());
}

TEST_F(ExamPaperPageTest, LeavingThePageStopsThePlayingRecording) {
  page->LoadLesson(june);
  page->StartExam();
  ASSERT_TRUE(host.view.SetActivePage(other.get()));
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped);
  ASSERT_TRUE(host.view.SetActivePage(page.get()));
  // Runs the event loop for a moment, so that a delayed restart would show up too.
  QTest::qWait(100);
  EXPECT_EQ(page->player()->GetPlayState(), IMediaPlayer::mpStopped) << "returning does not restart it";
}

TEST_F(ExamPaperPageTest, AnswerKeyMustExist) {
  page->LoadLesson(june);
  page->ShowAnswers();
  EXPECT_TRUE(page->m_answer->toPlainText().contains(QStringLiteral("Key of June.")));

  MessageRecorder messages;
  page->LoadLesson(january);
  // Marker text: it shows that a failed ShowAnswers leaves the box as it was instead of clearing
  // it.
  page->m_answer->SetRtf("{\\rtf1\\ansi kept\\par}");
  page->ShowAnswers();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, QStringLiteral("没有找到 test//2005年1月_Ans.rtf。"));
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(page->m_answer->toPlainText().contains(QStringLiteral("kept")));
  EXPECT_FALSE(host.lib.exists(QStringLiteral("test/2005年1月_Ans.rtf"))) << "a key is never created";
  page->HideAnswers();
  EXPECT_TRUE(page->m_answer->toPlainText().isEmpty());
}

TEST_F(ExamPaperPageTest, MissingPaperFilesShowEmptyAndAMissingFolderKeepsThePaper) {
  MessageRecorder messages;
  page->LoadLesson(gbk("没有的试卷"));
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_TRUE(page->m_paperBox->toPlainText().isEmpty());
  // Unlike a missing key, a missing paper text is created on loading, and without a message.
  EXPECT_TRUE(host.lib.exists(QStringLiteral("test/没有的试卷.rtf")));

  page->LoadLesson(june);
  page->m_sheet->setPlainText(QStringLiteral("June sheet"));
  // Without the user folder the June sheet has nowhere to go, so the next load must stop before it
  // replaces the sheet.
  QDir(host.lib.root() + "/alice_Folder").removeRecursively();
  page->LoadLesson(january);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(page->paper(), june) << "the failed save leaves the paper current";
  host.lib.mkdir(QStringLiteral("alice_Folder"));
  // The same load now succeeds and saves the text that stayed in the box since the failed attempt.
  page->LoadLesson(january);
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/2004年6月.rtf")).contains("June sheet"));
}

TEST_F(ExamPaperPageTest, DestroyingThePageSavesTheSheet) {
  page->LoadLesson(june);
  page->StartExam();
  page->m_sheet->setPlainText(QStringLiteral("written at the end"));
  // Destroyed while the recording plays and the host is still alive, so the files can be read
  // afterwards.
  page.reset();
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/2004年6月.rtf")).contains("written at the end"));
  EXPECT_EQ(host.lib.read(QStringLiteral("alice_Folder/test.tst")), june + "\n");
}

TEST_F(ExamPaperPageTest, AnotherSignInSavesTheSheetForTheUserWhoWroteIt) {
  page->LoadLesson(june);
  page->m_sheet->setPlainText(QStringLiteral("alice's answers"));
  // The session already names bob when the page saves, so the page must still use the folder of
  // the user it was set up for.
  host.doc.SetUserName("bob");
  host.lib.mkdir(QStringLiteral("bob_Folder"));
  page->OnInitialUpdate();
  EXPECT_TRUE(host.lib.read(QStringLiteral("alice_Folder/2004年6月.rtf")).contains("alice's answers"));
  EXPECT_TRUE(page->paper().isEmpty());
  EXPECT_TRUE(sheet().isEmpty());
  EXPECT_FALSE(page->m_start->isEnabled());
  page->LoadLesson(june);
  EXPECT_TRUE(sheet().isEmpty()) << "bob has no sheet for the paper yet";
  // Loading a paper that is not in bob's list leaves no empty sheet file behind.
  EXPECT_FALSE(host.lib.exists(QStringLiteral("bob_Folder/2004年6月.rtf")));
}

}  // namespace
