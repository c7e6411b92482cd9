// Faults while the program saves: a full disk during every kind of save, and
// a user folder removed while the program runs. The file error is shown, the
// old file stays whole, the operation stops at the failing step and the
// program goes on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "app/DravikView.h"
#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "reltest.h"
#include "users/login_script.h"
#include "users/LoginDlg.h"
#include "users/UserFile.h"

namespace {

// A text much larger than any limit the tests set.
QString longText(const char* word) {
  QString s;
  for (int i = 0; i < 400; ++i) s += QString::fromUtf8(word) + QString::number(i) + ' ';
  return s;
}

struct FullDisk : ::testing::Test {
  TempLibrary lib;
  MessageRecorder messages;
  std::unique_ptr<FrameOnDemo> app;

  void start(bool recordings = false) {
    CopyDemoLibrary(lib.root(), recordings);
    app = std::make_unique<FrameOnDemo>(lib.root());
    ASSERT_TRUE(app->frame);
    messages.clear();
  }
  CDravikView* view() { return app->view(); }

  // Runs step with files limited to limit bytes. path must exist before; the
  // step must report exactly the full-disk error on it and leave it as it was.
  void expectDiskFullOn(const QByteArray& path, qint64 limit, const std::function<void()>& step) {
    const QByteArray before = ReadProgramFile(path);
    ASSERT_TRUE(PathExists(path)) << path.toStdString();
    messages.clear();
    {
      FileSizeLimit full(limit);
      step();
    }
    ASSERT_EQ(messages.messages().size(), 1u) << path.toStdString();
    EXPECT_EQ(messages.messages()[0].text, FileErrorText(int(FileCause::DiskFull), path));
    EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(ReadProgramFile(path), before) << "the old file is whole: " << path.toStdString();
    // No temporary file is left beside it.
    const QStringList left = QDir(lib.root() + "/tom_Folder").entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : left) EXPECT_FALSE(f.startsWith('.')) << f.toStdString();
    messages.clear();
  }
};

QList<QByteArray> names(const char* list) { return ReadIndexList(list); }

TEST_F(FullDisk, AnswerSheetAndRecordList) {
  start();
  auto* ex = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  const QList<QByteArray> lessons = names("reading\\tt.tst");
  ASSERT_GE(lessons.size(), 2);
  const QByteArray a = lessons[0], b = lessons[1];
  const QByteArray list = lesson::RecordList("tom", "reading");
  const QByteArray sheetA = lesson::SavedSheet("tom", a);

  ex->LoadLesson(a);
  ex->sheetBox()->setPlainText("answers of A");
  ex->LoadLesson(b);  // A recorded and saved
  ASSERT_TRUE(ReadProgramFile(sheetA).contains("answers of A"));

  // Leaving B for the first time writes the record list first: it cannot
  // grow, so nothing of B is saved and B stays the current lesson.
  ex->sheetBox()->setPlainText("answers of B");
  expectDiskFullOn(list, ReadProgramFile(list).size(), [&] { ex->LoadLesson(a); });
  EXPECT_EQ(ex->GetCurrentLesson(), b);
  EXPECT_FALSE(PathExists(lesson::SavedSheet("tom", b)));
  EXPECT_EQ(ex->sheetBox()->toPlainText(), QString("answers of B"));

  // The program goes on: the same step now saves B and shows A's sheet.
  ex->LoadLesson(a);
  EXPECT_EQ(ex->GetCurrentLesson(), a);
  EXPECT_TRUE(ReadProgramFile(lesson::SavedSheet("tom", b)).contains("answers of B"));
  EXPECT_EQ(SplitLines(ReadProgramFile(list)), (QList<QByteArray>{a, b}));

  // Both recorded: leaving A rewrites only its sheet, which cannot grow.
  ex->sheetBox()->setPlainText(longText("long answer"));
  expectDiskFullOn(sheetA, ReadProgramFile(sheetA).size() + 64, [&] { ex->LoadLesson(b); });
  EXPECT_EQ(ex->GetCurrentLesson(), a);
  ex->LoadLesson(b);
  EXPECT_TRUE(ReadProgramFile(sheetA).contains("long answer399"));
}

TEST_F(FullDisk, ExamSheet) {
  start(true);
  CExamPaperPage* exam = view()->examPaperPage();
  const QList<QByteArray> papers = names("test\\test.txt");
  ASSERT_GE(papers.size(), 2);
  const QByteArray p = papers[0], q = papers[1];
  const QByteArray sheet = lesson::SavedSheet("tom", p);
  exam->LoadLesson(p);
  exam->m_sheet->setPlainText("1 A 2 B");
  exam->LoadLesson(q);
  exam->LoadLesson(p);
  ASSERT_EQ(exam->m_sheet->toPlainText(), QString("1 A 2 B"));
  exam->m_sheet->setPlainText(longText("exam"));
  expectDiskFullOn(sheet, ReadProgramFile(sheet).size() + 64, [&] { exam->LoadLesson(q); });
  EXPECT_EQ(exam->paper(), p);
  exam->LoadLesson(q);
  EXPECT_EQ(exam->paper(), q);
  EXPECT_TRUE(ReadProgramFile(sheet).contains("exam399"));
}

TEST_F(FullDisk, DictationTextAndBreakpointFile) {
  start(true);
  CDictationPage* dict = view()->dictationPage();
  const QList<QByteArray> lessons = names("listen\\listen.txt");
  ASSERT_GE(lessons.size(), 2);
  const QByteArray a = lessons[0], b = lessons[1];
  const QByteArray text = lesson::SavedSheet("tom", a);
  const QByteArray dd = lesson::SavedBreakpoints("tom", a);
  dict->LoadLesson(a);
  dict->m_dictation->setPlainText("morning");
  dict->LoadLesson(b);
  dict->LoadLesson(a);
  ASSERT_EQ(dict->Breakpoints(), QList<QByteArray>{"0"});

  // The text cannot grow.
  dict->m_dictation->setPlainText(longText("heard"));
  expectDiskFullOn(text, ReadProgramFile(text).size() + 64, [&] { dict->LoadLesson(b); });
  EXPECT_EQ(dict->lesson(), a);

  // The text fits, the breakpoint file does not: the text is saved, the
  // breakpoints stay as they were on disk and on the page. The lesson has
  // many breakpoints from earlier sessions; one is deleted now.
  QByteArray many = "0\n";
  for (int i = 1; i <= 120; ++i) many += QByteArray::number(i * 0.25, 'f', 2) + '\n';
  dict->m_dictation->setPlainText("short");
  dict->LoadLesson(b);
  lib.write(cp936::toText(dd).replace('\\', '/'), many);
  dict->LoadLesson(a);
  ASSERT_EQ(dict->Breakpoints().size(), 121);
  dict->SelectNextSegment();
  dict->DeleteBreakpoint();
  ASSERT_EQ(dict->Breakpoints().size(), 120);
  const qint64 rtfSize = dict->m_dictation->GetRtf().size();
  ASSERT_LT(rtfSize + 16, qint64(breakpoints::FileContent(dict->Breakpoints()).size()));
  expectDiskFullOn(dd, rtfSize + 16, [&] { dict->LoadLesson(b); });
  EXPECT_TRUE(ReadProgramFile(text).contains("short"));
  EXPECT_EQ(dict->lesson(), a);
  EXPECT_EQ(dict->Breakpoints().size(), 120);
  dict->LoadLesson(b);
  EXPECT_EQ(SplitLines(ReadProgramFile(dd)).size(), 120);
}

TEST_F(FullDisk, ReviewListOnClosing) {
  CopyDemoLibrary(lib.root());
  lib.mkdir("tom_Folder");
  lib.write("tom_Folder/renew.txt", "1\n");
  app = std::make_unique<FrameOnDemo>(lib.root());
  ASSERT_TRUE(app->frame);
  for (int u = 2; u <= 40; ++u) view()->vocabularyPage()->LoadLesson(lesson::UnitName(u));
  messages.clear();
  expectDiskFullOn("tom_Folder\\renew.txt", 2, [&] { app->close(); });
  // The next program writes it.
  app = std::make_unique<FrameOnDemo>(lib.root());
  view()->vocabularyPage()->LoadLesson(lesson::UnitName(3));
  app->close();
  EXPECT_EQ(ReadProgramFile("tom_Folder\\renew.txt"), "1\n3\n");
}

TEST_F(FullDisk, UserFileWhenCreatingAUser) {
  UseTestPauses();
  std::vector<UserEntry> one{{"ann", HashPassword("pw")}};
  lib.write("user.inf", FormatUserList(one));
  const qint64 size = lib.read("user.inf").size();
  QByteArray signedIn = "nobody";
  bool stayedOpen = false;
  auto run = [&](bool limited) {
    return RunLoginDialog(signedIn, [&](CLoginDlg& dlg) {
      dlg.userBox()->setEditText("bob");
      dlg.passwordBox()->setText("secret");
      {
        std::unique_ptr<FileSizeLimit> full(limited ? new FileSizeLimit(size) : nullptr);
        QTest::mouseClick(dlg.newUserButton(), Qt::LeftButton);
      }
      stayedOpen = dlg.isVisible();
    });
  };
  const QByteArray before = lib.read("user.inf");
  messages.clear();
  EXPECT_EQ(run(true), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, FileErrorText(int(FileCause::DiskFull), "user.inf"));
  EXPECT_EQ(lib.read("user.inf"), before);
  EXPECT_FALSE(lib.exists("bob_Folder")) << "the new folder is taken back";
  EXPECT_EQ(signedIn, "nobody");
  // The program goes on: the same request now creates the user.
  messages.clear();
  EXPECT_EQ(run(false), IDOK);
  EXPECT_EQ(signedIn, "bob");
  EXPECT_TRUE(messages.messages().empty());
  const std::vector<UserEntry> now = ParseUserList(lib.read("user.inf"));
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].name, "ann");
  EXPECT_EQ(now[1].name, "bob");
}

// The user folder removed while the program runs (or a plain file put in
// its place): the next save reports the bad path and stops there; nothing
// else is written and nothing crashes.
struct RemovedFolder : FullDisk, ::testing::WithParamInterface<bool> {};

TEST_P(RemovedFolder, EverySaveReportsTheBadPathAndStops) {
  const bool fileInItsPlace = GetParam();
  start(true);
  auto* ex = static_cast<CExercisePage*>(view()->Page(kClozeExercisePage));
  CDictationPage* dict = view()->dictationPage();
  CExamPaperPage* exam = view()->examPaperPage();
  const QList<QByteArray> cloze = names("cloze\\test.tst"), listen = names("listen\\listen.txt"),
                          papers = names("test\\test.txt");
  ex->LoadLesson(cloze[0]);
  ex->sheetBox()->setPlainText("cloze answers");
  dict->LoadLesson(listen[0]);
  exam->LoadLesson(papers[0]);
  for (int u = 1; u <= 3; ++u) view()->vocabularyPage()->LoadLesson(lesson::UnitName(u));
  messages.clear();
  ASSERT_TRUE(QDir(lib.root() + "/tom_Folder").removeRecursively());
  if (fileInItsPlace) lib.write("tom_Folder", "not a folder");

  const QString bad = FileErrorText(int(FileCause::BadPath), lesson::RecordList("tom", "cloze"));
  ex->LoadLesson(cloze[1]);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, bad);
  EXPECT_EQ(ex->GetCurrentLesson(), cloze[0]) << "the previous lesson stays current";
  EXPECT_EQ(ex->sheetBox()->toPlainText(), QString("cloze answers"));

  messages.clear();
  dict->LoadLesson(listen[1]);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text,
            FileErrorText(int(FileCause::BadPath), lesson::RecordList("tom", "listen")));
  EXPECT_EQ(dict->lesson(), listen[0]);
  EXPECT_FALSE(dict->Breakpoints().isEmpty()) << "the list is not emptied";

  messages.clear();
  exam->LoadLesson(papers[1]);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text,
            FileErrorText(int(FileCause::BadPath), lesson::RecordList("tom", "test")));
  EXPECT_EQ(exam->paper(), papers[0]);

  // Closing: every page that keeps work reports its own bad path once; the
  // folder is not made again behind the user's back.
  messages.clear();
  app->close();
  QStringList texts;
  for (const MessageRecord& m : messages.messages()) texts << m.text;
  EXPECT_TRUE(texts.contains(bad)) << texts.join('\n').toStdString();
  EXPECT_TRUE(texts.contains(FileErrorText(int(FileCause::BadPath), "tom_Folder\\renew.txt")))
      << texts.join('\n').toStdString();
  for (const MessageRecord& m : messages.messages()) EXPECT_EQ(m.icon, MsgIcon::Stop);
  if (fileInItsPlace) EXPECT_EQ(lib.read("tom_Folder"), "not a folder");
  else EXPECT_FALSE(lib.exists("tom_Folder"));
}

INSTANTIATE_TEST_SUITE_P(Folder, RemovedFolder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "FileInItsPlace" : "Removed";
                         });

}  // namespace
