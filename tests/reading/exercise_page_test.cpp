#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QtTest/QTest>
#include <memory>

#include "library/Session.h"
#include "widgets/EmbossButton.h"
#include "pages/framework/PropertyView.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "platform/msgbox.h"
#include "testutil.h"

namespace {

// A lesson file as a word processor writes one: GBK text in an RTF group.
QByteArray Rtf(const char* utf8) {
  return "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs21 " +
         gbk(utf8) + "\\par}";
}

QString Text(CRtfEdit* box) { return box->toPlainText().trimmed(); }

QString BadPath(const char* path) { return QString::fromUtf8(path) + QStringLiteral(" 中包含无效的路径。"); }

// A library with reading and cloze lessons, the signed-in user "u" with a
// user folder, and exercise pages in a page host as the study view has them.
class ExerciseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.write("reading/L1.rtf", Rtf("Reading one"));
    lib.write("reading/L2.rtf", Rtf("Reading two"));
    lib.write(QString::fromUtf8("reading/第一课.rtf"), Rtf("第一课的课文"));
    lib.write("cloze/L1.rtf", Rtf("Cloze one"));
    lib.mkdir("u_Folder");
    doc.SetUserName("u");
    view = std::make_unique<CPropertyView>();
    view->SetDocument(&doc);
    view->resize(820, 720);
    page = addPage("reading");
    view->show();
  }

  CExercisePage* addPage(const QByteArray& folder) {
    auto* p = new CExercisePage;  // owned by the view once added
    p->SetFolder(folder);
    EXPECT_TRUE(view->AddPage(p));
    p->OnInitialUpdate();
    return p;
  }

  // Types text into the sheet as key presses; characters without a key of
  // their own arrive as an input method delivers them, as the key's text.
  void type(CExercisePage* p, const QString& text) {
    p->sheetBox()->setFocus();
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClicks(p->sheetBox(), QString(c));
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(p->sheetBox(), &press);
      }
    }
  }

  TempLibrary lib;
  MessageRecorder messages;
  CSession doc;
  std::unique_ptr<CPropertyView> view;
  CExercisePage* page = nullptr;
};

TEST_F(ExerciseFixture, InitialStateThenFirstLessonSavesNothing) {
  EXPECT_TRUE(page->GetCurrentLesson().isEmpty());
  EXPECT_FALSE(page->showButton()->isEnabled());
  EXPECT_FALSE(page->hideButton()->isEnabled());
  // The answer and lesson boxes read, the sheet takes typing.
  EXPECT_TRUE(page->answerBox()->isReadOnly());
  EXPECT_TRUE(page->lessonBox()->isReadOnly());
  EXPECT_FALSE(page->sheetBox()->isReadOnly());
  EXPECT_EQ(page->lessonBox()->palette().color(QPalette::Base), QColor(234, 234, 208));
  EXPECT_EQ(page->answerBox()->palette().color(QPalette::Base), QColor(234, 234, 208));
  EXPECT_NE(page->sheetBox()->palette().color(QPalette::Base), QColor(234, 234, 208));
  EXPECT_EQ(page->sheetBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  page->LoadLesson("L1");
  EXPECT_EQ(page->GetCurrentLesson(), QByteArray("L1"));
  EXPECT_EQ(Text(page->lessonBox()), "Reading one");
  EXPECT_TRUE(page->showButton()->isEnabled());
  EXPECT_TRUE(page->hideButton()->isEnabled());
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray());
  EXPECT_FALSE(lib.exists("u_Folder/L1.rtf"));
  EXPECT_TRUE(messages.messages().empty());
}

// Leaving a lesson saves the sheet that is shown, byte for byte, and records
// the lesson once; loading it again shows that sheet and saves it unchanged.
TEST_F(ExerciseFixture, SheetSavedOnLeavingAndReloadedByteForByte) {
  page->LoadLesson("L1");
  type(page, QString::fromUtf8("my answer 答案"));
  const QByteArray shown = page->sheetBox()->GetRtf();

  page->LoadLesson("L2");
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), shown);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));
  EXPECT_EQ(Text(page->sheetBox()), "");  // L2 was never saved
  EXPECT_FALSE(lib.exists("u_Folder/L2.rtf"));

  page->LoadLesson("L1");
  EXPECT_EQ(Text(page->sheetBox()), QString::fromUtf8("my answer 答案"));
  EXPECT_EQ(page->sheetBox()->GetRtf(), shown);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\nL2\n"));

  page->LoadLesson("L2");
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), shown);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\nL2\n"));
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExerciseFixture, SameLessonAgainSavesAndShowsTheSavedSheet) {
  page->LoadLesson(gbk("第一课"));
  type(page, "first try");
  page->LoadLesson(gbk("第一课"));
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), gbk("第一课") + "\n");
  EXPECT_EQ(lib.read(QString::fromUtf8("u_Folder/第一课.rtf")), page->sheetBox()->GetRtf());
  EXPECT_EQ(Text(page->sheetBox()), "first try");
  EXPECT_EQ(Text(page->lessonBox()), QString::fromUtf8("第一课的课文"));
}

TEST_F(ExerciseFixture, RecordedLessonWithoutSheetGetsAnEmptySheetAndFile) {
  lib.write("u_Folder/reading.tst", "L1\n");
  page->LoadLesson("L1");
  EXPECT_EQ(Text(page->sheetBox()), "");
  EXPECT_TRUE(lib.exists("u_Folder/L1.rtf"));
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), QByteArray());
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExerciseFixture, MissingLessonShowsEmptyAndIsCreated) {
  page->LoadLesson("nothing");
  EXPECT_EQ(Text(page->lessonBox()), "");
  EXPECT_TRUE(lib.exists("reading/nothing.rtf"));
  EXPECT_EQ(page->GetCurrentLesson(), QByteArray("nothing"));
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExerciseFixture, AnswerButtons) {
  lib.write("reading/L1_Ans.rtf", Rtf("1. A  2. C"));
  page->LoadLesson("L1");
  QTest::mouseClick(page->showButton(), Qt::LeftButton);
  EXPECT_EQ(Text(page->answerBox()), "1. A  2. C");
  QTest::mouseClick(page->hideButton(), Qt::LeftButton);
  EXPECT_EQ(Text(page->answerBox()), "");

  // A lesson change clears the answer box; without a key the box stays
  // empty and an empty key file is left in the module folder.
  QTest::mouseClick(page->showButton(), Qt::LeftButton);
  page->LoadLesson("L2");
  EXPECT_EQ(Text(page->answerBox()), "");
  QTest::mouseClick(page->showButton(), Qt::LeftButton);
  EXPECT_EQ(Text(page->answerBox()), "");
  EXPECT_TRUE(lib.exists("reading/L2_Ans.rtf"));
  EXPECT_EQ(lib.read("reading/L2_Ans.rtf"), QByteArray());
  EXPECT_TRUE(messages.messages().empty());
}

// Lesson names are compared byte for byte: blanks and letter case make a
// different lesson, whose sheet is not the saved one. (Sheet files, like all
// paths, are found ignoring letter case as on the library's home system, so
// only the record list tells "abc" from "ABC".)
TEST_F(ExerciseFixture, NamesCompareByteForByte) {
  page->LoadLesson("abc");
  type(page, "work on abc");
  page->LoadLesson("L1");
  for (const QByteArray& other : {QByteArray("abc "), QByteArray(" abc")}) {
    page->LoadLesson(other);
    EXPECT_EQ(Text(page->sheetBox()), "") << other.toStdString();
    page->LoadLesson("L1");
  }
  page->LoadLesson("abc");
  EXPECT_EQ(Text(page->sheetBox()), "work on abc");
  page->LoadLesson("ABC");
  EXPECT_EQ(Text(page->sheetBox()), "");
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("abc\nL1\nabc \n abc\n"));
}

// Saved sheets are named by the lesson alone: a reading and a cloze lesson of
// one name share the sheet file, while each module keeps its own record list.
TEST_F(ExerciseFixture, ModulesShareSheetFilesButNotRecordLists) {
  CExercisePage* cloze = addPage("cloze");
  page->LoadLesson("L1");
  type(page, "reading work");
  page->LoadLesson("L2");
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));

  ASSERT_TRUE(view->SetActivePage(cloze));
  cloze->LoadLesson("L1");
  EXPECT_EQ(Text(cloze->lessonBox()), "Cloze one");
  EXPECT_EQ(Text(cloze->sheetBox()), "");  // not in the cloze list
  type(cloze, "cloze work");
  cloze->LoadLesson("L1");
  EXPECT_EQ(lib.read("u_Folder/cloze.tst"), QByteArray("L1\n"));
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), cloze->sheetBox()->GetRtf());

  ASSERT_TRUE(view->SetActivePage(page));
  page->LoadLesson("L1");
  EXPECT_EQ(Text(page->sheetBox()), "cloze work");
}

TEST_F(ExerciseFixture, RemovedUserFolderKeepsThePreviousLesson) {
  page->LoadLesson("L1");
  type(page, "unsaved work");
  ASSERT_TRUE(QDir(lib.root() + "/u_Folder").removeRecursively());

  page->LoadLesson("L2");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, BadPath("u_Folder\\reading.tst"));
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_EQ(page->GetCurrentLesson(), QByteArray("L1"));
  EXPECT_EQ(Text(page->lessonBox()), "Reading one");
  EXPECT_EQ(Text(page->sheetBox()), "unsaved work");

  // With the folder back, the work is saved under its own lesson.
  lib.mkdir("u_Folder");
  page->LoadLesson("L2");
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));
  page->LoadLesson("L1");
  EXPECT_EQ(Text(page->sheetBox()), "unsaved work");
}

TEST_F(ExerciseFixture, FirstLessonWithoutUserFolderStaysWithoutLesson) {
  ASSERT_TRUE(QDir(lib.root() + "/u_Folder").removeRecursively());
  page->LoadLesson("L1");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, BadPath("u_Folder\\reading.tst"));
  EXPECT_TRUE(page->GetCurrentLesson().isEmpty());
  EXPECT_FALSE(page->showButton()->isEnabled());
  EXPECT_FALSE(lib.exists("u_Folder"));
}

// A lesson that cannot be opened after the previous sheet was saved leaves
// the previous lesson current: its sheet must never be saved under the name
// of the lesson that failed, whose own saved sheet would be lost.
TEST_F(ExerciseFixture, FailedLessonOpenNeverSavesTheSheetUnderItsName) {
  lib.write("u_Folder/reading.tst", "L2\n");
  lib.write("u_Folder/L2.rtf", Rtf("saved L2 work"));
  const QByteArray savedL2 = lib.read("u_Folder/L2.rtf");
  page->LoadLesson("L1");
  type(page, "L1 work");
  ASSERT_TRUE(QDir(lib.root()).rename("reading", "reading.away"));

  page->LoadLesson("L2");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, BadPath("reading\\L2.rtf"));
  EXPECT_EQ(page->GetCurrentLesson(), QByteArray("L1"));
  EXPECT_EQ(Text(page->sheetBox()), "L1 work");

  ASSERT_TRUE(QDir(lib.root()).rename("reading.away", "reading"));
  page->LoadLesson("L1");
  EXPECT_EQ(lib.read("u_Folder/L2.rtf"), savedL2);
  EXPECT_EQ(Text(page->sheetBox()), "L1 work");
  page->LoadLesson("L2");
  EXPECT_EQ(Text(page->sheetBox()), "saved L2 work");
}

TEST_F(ExerciseFixture, NewLessonShowsFromTheTop) {
  QByteArray body;
  for (int i = 0; i < 200; ++i) body += "line " + QByteArray::number(i) + "\\par ";
  lib.write("reading/long.rtf", "{\\rtf1\\ansi " + body + "}");
  lib.write("u_Folder/reading.tst", "long\n");
  lib.write("u_Folder/long.rtf", "{\\rtf1\\ansi " + body + "}");
  page->LoadLesson("long");
  for (CRtfEdit* box : {page->lessonBox(), page->sheetBox()}) {
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    ASSERT_GT(box->GetFirstVisibleLine(), 0);
  }
  page->LoadLesson("long");
  EXPECT_EQ(page->lessonBox()->GetFirstVisibleLine(), 0);
  EXPECT_EQ(page->sheetBox()->GetFirstVisibleLine(), 0);
}

// Signing in again re-initialises the pages: the sheet on show is saved for
// the user who worked on it, and the next user starts on an empty page.
TEST_F(ExerciseFixture, SignInAgainSavesForThePreviousUser) {
  lib.mkdir("v_Folder");
  page->LoadLesson("L1");
  type(page, "u's work");
  const QByteArray shown = page->sheetBox()->GetRtf();

  doc.SetUserName("v");
  view->OnInitialUpdate();
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), shown);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));
  EXPECT_FALSE(lib.exists("v_Folder/L1.rtf"));
  EXPECT_TRUE(page->GetCurrentLesson().isEmpty());
  EXPECT_FALSE(page->showButton()->isEnabled());
  EXPECT_EQ(Text(page->sheetBox()), "");
  EXPECT_EQ(Text(page->lessonBox()), "");

  // The reading boxes still keep their selection while unfocused.
  EXPECT_TRUE(page->lessonBox()->GetOptions() & ECO_SAVESEL);
  EXPECT_TRUE(page->answerBox()->GetOptions() & ECO_SAVESEL);
  EXPECT_EQ(page->lessonBox()->palette().color(QPalette::Base), QColor(234, 234, 208));

  page->LoadLesson("L1");
  EXPECT_EQ(Text(page->sheetBox()), "");  // v has not worked on L1
  EXPECT_FALSE(lib.exists("v_Folder/L1.rtf"));
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExerciseFixture, DestroyingThePageSavesOnce) {
  page->LoadLesson("L1");
  type(page, "last words");
  const QByteArray shown = page->sheetBox()->GetRtf();
  view.reset();  // destroys the page with the view, as closing the program does
  EXPECT_EQ(lib.read("u_Folder/L1.rtf"), shown);
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L1\n"));
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ExerciseFixture, DestroyingWithoutUserFolderReportsOnce) {
  page->LoadLesson("L1");
  ASSERT_TRUE(QDir(lib.root() + "/u_Folder").removeRecursively());
  view.reset();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, BadPath("u_Folder\\reading.tst"));
}

TEST_F(ExerciseFixture, DestroyingBeforeAnyLessonWritesNothing) {
  view.reset();
  EXPECT_EQ(QDir(lib.root() + "/u_Folder").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

}  // namespace

namespace {

// Copies a folder of the demo library into the test library.
void CopyDemoFolder(const TempLibrary& lib, const QString& folder) {
  const QDir src(qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_TEST_SOURCE_DIR)) +
                 "/content/demo/" + folder);
  for (const QString& f : src.entryList(QDir::Files)) {
    QFile in(src.filePath(f));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    lib.write(folder + "/" + f, in.readAll());
  }
}

// Keeps a grab for a developer to look at (see SaveShot).
void SaveGrab(const QImage& img, const char* name) {
  SaveShot(img, QString::fromLatin1(name).remove(QStringLiteral(".png")));
}

TEST(ExercisePageLook, DemoLessonWithAnswersShown) {
  TempLibrary lib;
  MessageRecorder messages;
  CopyDemoFolder(lib, "reading");
  lib.mkdir("u_Folder");
  CSession doc;
  doc.SetUserName("u");
  CPropertyView view;
  view.SetDocument(&doc);
  view.resize(800, 700);
  auto* page = new CExercisePage;
  page->SetFolder("reading");
  ASSERT_TRUE(view.AddPage(page));
  view.show();
  view.OnInitialUpdate();
  page->LoadLesson("Reading Practice 2 ");
  QTest::mouseClick(page->showButton(), Qt::LeftButton);
  page->sheetBox()->setFocus();
  QTest::keyClicks(page->sheetBox(), "1. B  2. D");
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_FALSE(Text(page->answerBox()).isEmpty());

  const QImage img = page->grab().toImage();
  SaveGrab(img, "exercise_page.png");
  // Reading boxes beige, the sheet white, the page's ruled background around them.
  const auto at = [&](QWidget* w, int dx, int dy) {
    return QColor(img.pixel(w->geometry().topLeft() + QPoint(dx, dy)));
  };
  EXPECT_EQ(at(page->lessonBox(), 4, page->lessonBox()->height() - 6), QColor(234, 234, 208));
  EXPECT_EQ(at(page->answerBox(), 4, page->answerBox()->height() - 6), QColor(234, 234, 208));
  EXPECT_EQ(at(page->sheetBox(), page->sheetBox()->width() / 2, page->sheetBox()->height() - 6),
            QColor(255, 255, 255));
  EXPECT_NE(QColor(img.pixel(page->width() - 3, 4)), QColor(255, 255, 255));
}

}  // namespace
