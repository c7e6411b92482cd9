// Lesson names as libraries made on the platform they come from hold them:
// characters whose trail byte is 0x5C (the backslash: 淺, 禱, 籠, 礬...),
// index lines that end "\r\r\n", and special files where a lesson's files
// should be. Each page kind that opens a file by lesson name, on the real
// frame.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "app/DravikView.h"
#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "media/AudioBackend.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "pages/reading/ListeningPage.h"
#include "pages/reading/RecordList.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "reltest.h"
#include "widgets/RtfEdit.h"

namespace {

void copyAs(const QString& root, const QString& from, const QString& to) {
  QFile::remove(root + "/" + to);
  ASSERT_TRUE(QFile::copy(root + "/" + from, root + "/" + to))
      << from.toStdString() << " -> " << to.toStdString();
}

QString textOf(CRtfEdit* box) { return box->toPlainText(); }

struct Library : ::testing::Test {
  TempLibrary lib;
  std::unique_ptr<FrameOnDemo> app;
  std::unique_ptr<MessageRecorder> messages;
  void start() {
    app = std::make_unique<FrameOnDemo>(lib.root());
    ASSERT_TRUE(app->frame);
    messages = std::make_unique<MessageRecorder>();
  }
  void SetUp() override { CopyDemoLibrary(lib.root(), true); }
  void TearDown() override {
    app.reset();
    messages.reset();
  }
  CDravikView* view() { return app->view(); }
  QStringList texts() {
    QStringList out;
    for (const auto& m : messages->messages()) out << m.text;
    return out;
  }
};

// A name with two characters whose trail byte is the backslash, and one
// with the byte pair of the report (0xDC 0x5C).
const char* const kNames[] = {"禱告籠", "淺礬 1"};

TEST_F(Library, BackslashTrailNamesOpenTheirOwnFilesOnEveryPage) {
  for (const char* utf8 : kNames) {
    const QString n = QString::fromUtf8(utf8);
    copyAs(lib.root(), QString::fromUtf8("grammar/时态.rtf"), "grammar/" + n + ".rtf");
    copyAs(lib.root(), QString::fromUtf8("reading/阅读练习一.rtf"), "reading/" + n + ".rtf");
    copyAs(lib.root(), QString::fromUtf8("reading/阅读练习一_Ans.rtf"), "reading/" + n + "_Ans.rtf");
    copyAs(lib.root(), QString::fromUtf8("grammar/语法练习一.tst"), "grammar/" + n + ".tst");
    copyAs(lib.root(), "words/Vexa_1.zk", "words/" + n + ".zk");
    // The pages that keep a sheet get names of their own (saved work is
    // named by lesson name alone, so one name would share one sheet).
    const QString nd = n + QString::fromUtf8("听"), ne = n + QString::fromUtf8("考");
    copyAs(lib.root(), QString::fromUtf8("listen/听写一 校园的早晨.rtf"), "listen/" + nd + ".rtf");
    copyAs(lib.root(), QString::fromUtf8("test/模拟试卷一.rtf"), "test/" + ne + ".rtf");
    copyAs(lib.root(), QString::fromUtf8("test/模拟试卷一_Ans.rtf"), "test/" + ne + "_Ans.rtf");
    const QString speech = qEnvironmentVariable("DRAVIK_SOURCE_DIR") + "/tests/media/fixtures/speech.mp3";
    for (const QString& to : {"listen/" + n + ".mp3", "listen/" + nd + ".mp3", "test/" + ne + ".mp3"})
      ASSERT_TRUE(QFile::copy(speech, lib.root() + "/" + to));
  }
  start();
  const QStringList before = FilesBelow(lib.root());
  const QByteArray names[] = {gbk(kNames[0]), gbk(kNames[1])};
  ASSERT_EQ(names[0][1], '\\');
  ASSERT_EQ(names[1][1], '\\');

  for (const QByteArray& name : names) {
    SCOPED_TRACE(cp936::toText(name).toStdString());
    messages->clear();
    auto* text = static_cast<CRtfTextPage*>(view()->Page(kGrammarTextPage));
    text->LoadLesson(name);
    EXPECT_FALSE(textOf(text->textBox()).isEmpty());

    auto* exercise = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
    exercise->LoadLesson(name);
    EXPECT_FALSE(textOf(exercise->lessonBox()).isEmpty());
    exercise->OnShowAnswer();
    EXPECT_FALSE(textOf(exercise->answerBox()).isEmpty());
    exercise->sheetBox()->setPlainText("sheet of " + cp936::toText(name));

    view()->speedReadingPage()->LoadLesson(name);
    EXPECT_FALSE(textOf(view()->speedReadingPage()->passage()).isEmpty());

    view()->drillPage()->LoadLesson(name);
    EXPECT_GT(view()->drillPage()->questions().size(), 0u);

    view()->vocabularyPage()->LoadLesson(name);
    EXPECT_GT(view()->vocabularyPage()->words().count(), 0);

    EXPECT_TRUE(media::ResolvePlaybackFile(lesson::ListeningRecording(name)).exists);
    view()->listeningPage()->LoadLesson(name);

    const QByteArray nd = name + gbk("听"), ne = name + gbk("考");
    auto* dictation = view()->dictationPage();
    dictation->LoadLesson(nd);
    EXPECT_GT(dictation->duration(), 0.0);
    dictation->ShowAnswers();
    EXPECT_FALSE(textOf(dictation->item<CRtfEdit>(1065)).isEmpty());
    dictation->item<CRtfEdit>(1031)->setPlainText("dictation of " + cp936::toText(name));

    auto* exam = view()->examPaperPage();
    exam->LoadLesson(ne);
    EXPECT_FALSE(textOf(exam->item<CRtfEdit>(CExamPaperPage::IDC_PAPER)).isEmpty());
    exam->ShowAnswers();
    EXPECT_FALSE(textOf(exam->item<CRtfEdit>(CExamPaperPage::IDC_ANSWER)).isEmpty());
    exam->item<CRtfEdit>(CExamPaperPage::IDC_SHEET)->setPlainText("exam of " + cp936::toText(name));
    EXPECT_EQ(texts(), QStringList());
  }
  app->close();
  // Each lesson's work is in its own files, under its whole name.
  QStringList made = FilesBelow(lib.root());
  // (Lock files of the record lists are the programs' own.)
  made.removeIf([&](const QString& p) { return before.contains(p) || p.endsWith(".lock"); });
  made.sort();
  QStringList expected;
  for (const char* utf8 : kNames) {
    const QString n = QString::fromUtf8(utf8);
    expected << "tom_Folder/" + n + ".rtf"
             << "tom_Folder/" + n + QString::fromUtf8("听.rtf")
             << "tom_Folder/" + n + QString::fromUtf8("听.dd")
             << "tom_Folder/" + n + QString::fromUtf8("考.rtf");
  }
  for (const QString& f :
       {QString("cloze.tst"), QString("listen.tst"), QString("reading.tst"), QString("test.tst"),
        QString("writing.tst"), QString("renew.txt"), QString("history.txt")})
    if (made.contains("tom_Folder/" + f)) expected << "tom_Folder/" + f;
  expected.sort();
  EXPECT_EQ(made, expected);
  // The record lists name the whole lessons, and each sheet holds its own work.
  for (const QByteArray& name : names) {
    EXPECT_TRUE(IsRecorded(lesson::RecordList("tom", "reading"), name));
    EXPECT_TRUE(IsRecorded(lesson::RecordList("tom", "listen"), name + gbk("听")));
    EXPECT_TRUE(IsRecorded(lesson::RecordList("tom", "test"), name + gbk("考")));
    EXPECT_TRUE(cp936::toText(ReadProgramFile(lesson::SavedSheet("tom", name))).contains("sheet of"));
  }
}

TEST_F(Library, NamesEndingInCrCountAsRecordedAndKeepTheirWork) {
  // An index list written with "\r\r\n" line ends.
  lib.write("reading/tt.tst", gbk("阅读练习一") + "\r\r\nReading Practice 2 \r\r\n");
  start();
  const QList<QByteArray> entries = ReadIndexList(lesson::kReadingTestList);
  ASSERT_EQ(entries, (QList<QByteArray>{gbk("阅读练习一"), "Reading Practice 2 "}));
  auto* exercise = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  exercise->LoadLesson(entries[0]);
  exercise->sheetBox()->setPlainText("my answers");
  exercise->LoadLesson(entries[1]);
  exercise->LoadLesson(entries[0]);
  // Before, the name kept a CR: its record line read back without it, the
  // lesson never counted as recorded and came back with an empty sheet.
  EXPECT_TRUE(textOf(exercise->sheetBox()).contains("my answers"));
  EXPECT_EQ(texts(), QStringList());
  EXPECT_TRUE(lib.exists(QString::fromUtf8("tom_Folder/阅读练习一.rtf")));
}

// Ends the test binary when a call blocks, so that a hang fails the test
// instead of holding CTest.
struct Watchdog {
  explicit Watchdog(unsigned seconds) {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
  }
  ~Watchdog() { ::alarm(0); }
};

TEST_F(Library, FifosWhereFilesShouldBeAreRefusedWithTheAccessDeniedMessage) {
  start();
  struct Case {
    QString file;      // native path of the FIFO
    QByteArray shown;  // program path the message names
    std::function<void()> open;
  };
  auto* exercise = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  auto* text = static_cast<CRtfTextPage*>(view()->Page(kGrammarTextPage));
  const QByteArray lessonName = "fifo lesson";
  const std::vector<Case> cases = {
      {"grammar/fifo lesson.rtf", "grammar\\fifo lesson.rtf", [&] { text->LoadLesson(lessonName); }},
      {"reading/fifo lesson_Ans.rtf", "reading\\fifo lesson_Ans.rtf",
       [&] {
         lib.write("reading/fifo lesson.rtf", "{\\rtf1 x}");
         exercise->LoadLesson(lessonName);
         messages->clear();
         exercise->OnShowAnswer();
       }},
      {"grammar/fifo lesson.tst", "grammar\\fifo lesson.tst",
       [&] { view()->drillPage()->LoadLesson(lessonName); }},
      {"words/fifo lesson.zk", "words\\fifo lesson.zk",
       [&] { view()->vocabularyPage()->LoadLesson(lessonName); }},
      {"tom_Folder/cloze.tst", "tom_Folder\\cloze.tst",
       [&] { static_cast<CExercisePage*>(view()->Page(kClozeExercisePage))->LoadLesson(lessonName); }},
      {"reading/fifo lesson.rtf", "reading\\fifo lesson.rtf",
       [&] { view()->speedReadingPage()->LoadLesson(lessonName); }},
      {"test/fifo lesson.rtf", "test\\fifo lesson.rtf",
       [&] { view()->examPaperPage()->LoadLesson(lessonName); }},
      {"tom_Folder/renew.txt", "tom_Folder\\renew.txt", [&] { ReadWholeFile(lesson::ReviewList("tom")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QFile::remove(lib.root() + "/" + c.file);
    ASSERT_EQ(::mkfifo((lib.root() + "/" + c.file).toUtf8().constData(), 0666), 0);
    messages->clear();
    {
      Watchdog dog(30);
      if (c.file.endsWith("renew.txt")) {
        EXPECT_FALSE(WithFileErrorsReported(c.open));
      } else {
        c.open();
      }
    }
    ASSERT_GE(messages->messages().size(), 1u);
    EXPECT_EQ(messages->messages()[0].text,
              QString::fromUtf8("对 %1 的存取被拒绝。").arg(cp936::toText(c.shown)));
    QFile::remove(lib.root() + "/" + c.file);
  }
}

TEST_F(Library, FifoIndexListFailsStartUpWithoutHanging) {
  QFile::remove(lib.root() + "/listen/listen.txt");
  ASSERT_EQ(::mkfifo((lib.root() + "/listen/listen.txt").toUtf8().constData(), 0666), 0);
  Watchdog dog(30);
  MessageRecorder rec;
  UseTestPauses();
  CDravikDoc doc;
  doc.SetUserName("tom");
  CMainFrame frame(&doc);
  EXPECT_FALSE(frame.Create());
  // What start-up reports is the application's business; the list's own
  // error names it as access denied.
  QString message;
  try {
    ReadIndexList(lesson::kDictationList);
  } catch (const FileError& e) {
    message = e.message();
  }
  EXPECT_EQ(message, QString::fromUtf8("对 listen\\listen.txt 的存取被拒绝。"));
}

}  // namespace
