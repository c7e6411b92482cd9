// The sheet session shared by the exercise, exam paper and dictation pages:
// a table of what the page and the disk do between a load and a leave, on
// real files; then the three pages at a new sign-in whose save fails.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QTextCursor>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "library/Session.h"
#include "listening_pagehost.h"
#include "pages/framework/PropertyView.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "pages/reading/SheetSession.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "widgets/EmbossButton.h"
#include "widgets/RtfEdit.h"
#include "testutil.h"

namespace {

// What a page holds of one file: its bytes and whether the user changed them.
struct Held {
  QByteArray bytes;
  bool changed = false;
  QList<QByteArray> shown;  // what the last load handed to the page
  bool recordedAtShow = false;
};

SheetSession MakeSession(Held& h) {
  return SheetSession("reading", {{".rtf", [&h] { return h.bytes; }, [&h] { return h.changed; }}});
}

SheetSession::Show ShowInto(Held& h) {
  return [&h](const SheetSession::Saved& saved) {
    h.recordedAtShow = saved.has_value();
    h.shown = saved ? *saved : QList<QByteArray>{};
    h.bytes = saved ? saved->value(0) : QByteArray("empty");
    h.changed = false;
  };
}

// One case: the saved file before the load (none: not recorded), what the
// page does, what another program does to the file meanwhile, and what the
// leave leaves behind.
struct LeaveCase {
  const char* what;
  const char* savedBefore;  // nullptr: the lesson is not recorded and has no file
  const char* typed;        // nullptr: the user changes nothing
  const char* otherWrites;  // nullptr: no other program saves the file
  const char* fileAfter;    // the file after the leave
  const char* keptAfter;    // the other version beside it (nullptr: none)
};

const LeaveCase kLeaveCases[] = {
    {"new lesson, nothing typed: the file is made, as a single program always did", nullptr, nullptr, nullptr,
     "empty", nullptr},
    {"new lesson, typed", nullptr, "mine", nullptr, "mine", nullptr},
    {"saved lesson, nothing typed: the file is left alone", "before", nullptr, nullptr, "before", nullptr},
    {"saved lesson, typed", "before", "mine", nullptr, "mine", nullptr},
    {"the other program saved, this one only looked: the other's work stays", "before", nullptr, "theirs",
     "theirs", nullptr},
    {"both changed it: both kept", "before", "mine", "theirs", "mine", "theirs"},
    {"both changed a new lesson: both kept", nullptr, "mine", "theirs", "mine", "theirs"},
    {"both wrote the same: nothing to keep", "before", "same", "same", "same", nullptr},
};

class SheetSessionLeave : public ::testing::TestWithParam<LeaveCase> {
 protected:
  void SetUp() override { lib.mkdir("u_Folder"); }
  TempLibrary lib;
  MessageRecorder messages;
};

TEST_P(SheetSessionLeave, SavesOnlyWhatChangedAndKeepsBoth) {
  const LeaveCase& c = GetParam();
  if (c.savedBefore) {
    lib.write("u_Folder/L.rtf", c.savedBefore);
    lib.write("u_Folder/reading.tst", "L\n");
  }
  Held h;
  SheetSession s = MakeSession(h);
  s.Load("L", "u", ShowInto(h));
  EXPECT_EQ(s.lesson(), QByteArray("L"));
  EXPECT_EQ(h.recordedAtShow, c.savedBefore != nullptr);
  if (c.savedBefore) EXPECT_EQ(h.shown.value(0), QByteArray(c.savedBefore));
  if (c.typed) {
    h.bytes = c.typed;
    h.changed = true;
  }
  if (c.otherWrites) lib.write("u_Folder/L.rtf", c.otherWrites);

  s.Load("M", "u", ShowInto(h));
  EXPECT_EQ(lib.read("u_Folder/L.rtf"), QByteArray(c.fileAfter));
  const QString kept = QString::fromUtf8("u_Folder/L (另一程序的版本).rtf");
  EXPECT_EQ(lib.exists(kept), c.keptAfter != nullptr);
  if (c.keptAfter) {
    EXPECT_EQ(lib.read(kept), QByteArray(c.keptAfter));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(
        messages.messages()[0].text,
        QString::fromUtf8("u_Folder\\L.rtf 已被另一个程序修改过。两个版本都已保留：另一个程序的版本另存为 "
                          "u_Folder\\L (另一程序的版本).rtf。"));
  } else {
    EXPECT_TRUE(messages.messages().empty());
  }
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray("L\n"));
  EXPECT_EQ(s.lesson(), QByteArray("M"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetSessionLeave, ::testing::ValuesIn(kLeaveCases));

TEST(SheetSession, KeptVersionsAreNumberedAndNeverReplaced) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  MessageRecorder messages;
  Held h;
  SheetSession s = MakeSession(h);
  for (int round = 1; round <= 3; ++round) {
    s.Load("L", "u", ShowInto(h));
    h.bytes = "mine" + QByteArray::number(round);
    h.changed = true;
    lib.write("u_Folder/L.rtf", "theirs" + QByteArray::number(round));
  }
  s.Close();
  EXPECT_EQ(lib.read("u_Folder/L.rtf"), QByteArray("mine3"));
  EXPECT_EQ(lib.read(QString::fromUtf8("u_Folder/L (另一程序的版本).rtf")), QByteArray("theirs1"));
  EXPECT_EQ(lib.read(QString::fromUtf8("u_Folder/L (另一程序的版本 2).rtf")), QByteArray("theirs2"));
  EXPECT_EQ(lib.read(QString::fromUtf8("u_Folder/L (另一程序的版本 3).rtf")), QByteArray("theirs3"));
  EXPECT_EQ(messages.messages().size(), 3u);
}

// The steps of a load in order, and what a failure at each leaves.
TEST(SheetSession, FailuresLeaveTheOldLessonOpen) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  MessageRecorder messages;
  Held h;
  SheetSession s = MakeSession(h);
  s.Load("L", "u", ShowInto(h));
  h.bytes = "work on L";
  h.changed = true;

  // The new lesson cannot be shown: L's work is saved and L stays open.
  EXPECT_THROW(s.Load("M", "u", [](const SheetSession::Saved&) { throw FileError(FileCause::BadPath, "x"); }),
               FileError);
  EXPECT_EQ(s.lesson(), QByteArray("L"));
  EXPECT_EQ(lib.read("u_Folder/L.rtf"), QByteArray("work on L"));

  // The save fails (the user folder is gone): nothing is read or shown.
  ASSERT_TRUE(QDir(lib.root() + "/u_Folder").removeRecursively());
  bool shown = false;
  EXPECT_THROW(s.Load("M", "u", [&](const SheetSession::Saved&) { shown = true; }), FileError);
  EXPECT_FALSE(shown);
  EXPECT_EQ(s.lesson(), QByteArray("L"));
  EXPECT_TRUE(messages.messages().empty());

  // Closing reports the failure once and forgets the lesson.
  EXPECT_FALSE(s.Close());
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_FALSE(s.isOpen());
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_FALSE(lib.exists("u_Folder"));
}

TEST(SheetSession, SignInSavesForThePreviousUserAndForgetsTheLesson) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  lib.mkdir("v_Folder");
  MessageRecorder messages;
  Held h;
  SheetSession s = MakeSession(h);
  int cleared = 0;
  EXPECT_TRUE(s.SignIn([&] { ++cleared; }));
  EXPECT_EQ(cleared, 0);  // nothing was open

  s.Load("L", "u", ShowInto(h));
  h.bytes = "u's work";
  h.changed = true;
  EXPECT_TRUE(s.SignIn([&] { ++cleared; }));
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(lib.read("u_Folder/L.rtf"), QByteArray("u's work"));
  EXPECT_FALSE(lib.exists("v_Folder/L.rtf"));
  EXPECT_TRUE(messages.messages().empty());
  // The first load after it saves nothing for anyone.
  s.Load("L", "v", ShowInto(h));
  EXPECT_FALSE(h.recordedAtShow);
  EXPECT_EQ(QDir(lib.root() + "/v_Folder").entryList(QDir::Files), QStringList{"reading.tst"});
  EXPECT_EQ(lib.read("v_Folder/reading.tst"), QByteArray());
}

// --- the three pages at a new sign-in whose save fails -----------------------

// One page of the three, as the test drives it.
struct SheetPage {
  const char* name;
  std::function<CPropertyViewPage*()> make;
  std::function<CRtfEdit*(CPropertyViewPage*)> box;  // where the user types
  std::function<QByteArray(CPropertyViewPage*)> lesson;
  std::function<bool(CPropertyViewPage*)> buttonsOn;
};

QByteArray Rtf(const char* text) { return QByteArray("{\\rtf1\\ansi ") + text + "\\par}"; }

const SheetPage kPages[] = {
    {"Exercise",
     [] {
       auto* p = new CExercisePage;
       p->SetFolder("reading");
       return p;
     },
     [](CPropertyViewPage* p) { return static_cast<CExercisePage*>(p)->sheetBox(); },
     [](CPropertyViewPage* p) { return static_cast<CExercisePage*>(p)->GetCurrentLesson(); },
     [](CPropertyViewPage* p) { return static_cast<CExercisePage*>(p)->showButton()->isEnabled(); }},
    {"ExamPaper", [] { return new CExamPaperPage; },
     [](CPropertyViewPage* p) { return static_cast<CExamPaperPage*>(p)->m_sheet; },
     [](CPropertyViewPage* p) { return static_cast<CExamPaperPage*>(p)->paper(); },
     [](CPropertyViewPage* p) { return static_cast<CExamPaperPage*>(p)->m_show->isEnabled(); }},
    {"Dictation",
     [] {
       auto* p = new CDictationPage;
       static ScriptedPlayer player;
       p->UsePlayer(&player);
       return p;
     },
     [](CPropertyViewPage* p) { return static_cast<CDictationPage*>(p)->m_dictation; },
     [](CPropertyViewPage* p) { return static_cast<CDictationPage*>(p)->lesson(); },
     [](CPropertyViewPage* p) { return static_cast<CDictationPage*>(p)->m_buttons[0]->isEnabled(); }},
};

class SheetPageSignIn : public ::testing::TestWithParam<SheetPage> {};

// Lesson L in every module, recorded for u, with sheet as u's saved work.
void WriteLessonWithSheet(PageHost& host, const QByteArray& sheet) {
  for (const char* folder : {"reading", "test", "listen"}) {
    host.lib.mkdir(folder);
    host.lib.write(QString(folder) + "/L.rtf", Rtf("lesson text"));
    host.lib.write(QString("u_Folder/") + folder + ".tst", "L\n");
  }
  host.lib.write("u_Folder/L.rtf", sheet);
}

TEST_P(SheetPageSignIn, FailedSaveIsReportedOnceAndTheNextUserStartsClean) {
  const SheetPage& kind = GetParam();
  PageHost host("u");
  host.lib.mkdir("v_Folder");
  for (const char* folder : {"reading", "test", "listen"}) {
    host.lib.mkdir(folder);
    host.lib.write(QString(folder) + "/L.rtf", Rtf("lesson text"));
  }
  // v has a sheet of her own for L.
  host.lib.write("v_Folder/L.rtf", Rtf("v's own answer"));
  for (const char* list : {"reading", "test", "listen"})
    host.lib.write(QString("v_Folder/") + list + ".tst", "L\n");
  CPropertyViewPage* page = kind.make();
  ASSERT_TRUE(host.view.AddPage(page));
  host.view.show();
  page->OnInitialUpdate();
  MessageRecorder messages;

  page->LoadLesson("L");
  ASSERT_EQ(kind.lesson(page), QByteArray("L"));
  kind.box(page)->setPlainText("u's secret answer");
  // u's folder goes away (a teacher cleaned the share), then v signs in.
  ASSERT_TRUE(QDir(host.lib.root() + "/u_Folder").removeRecursively());
  host.doc.SetUserName("v");
  page->OnInitialUpdate();

  ASSERT_EQ(messages.messages().size(), 1u) << kind.name;
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(messages.messages()[0].text.startsWith("u_Folder\\"))
      << messages.messages()[0].text.toStdString();
  EXPECT_TRUE(kind.lesson(page).isEmpty());
  EXPECT_TRUE(kind.box(page)->toPlainText().isEmpty());
  EXPECT_FALSE(kind.buttonsOn(page));

  // v opens the same lesson: her own sheet, nothing of u's.
  page->LoadLesson("L");
  EXPECT_EQ(kind.box(page)->toPlainText().trimmed(), "v's own answer");
  page->LoadLesson("M");
  host.view.hide();
  delete page;  // the page goes as the program ends
  EXPECT_EQ(messages.messages().size(), 1u) << "reported once";
  EXPECT_FALSE(host.lib.exists("u_Folder"));
  EXPECT_FALSE(host.lib.read("v_Folder/L.rtf").contains("secret"));
  EXPECT_TRUE(host.lib.read("v_Folder/L.rtf").contains("v's own answer"));
}

INSTANTIATE_TEST_SUITE_P(Pages, SheetPageSignIn, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that only showed a sheet writes nothing back over it; a loaded
// sheet is not "changed" by being shown, scrolled or focused, nor, when it is
// long, by the box taking in the rest it was still reading. A key typed
// while it reads goes into the whole sheet.
TEST_P(SheetPageSignIn, LookingAtASheetLeavesItsFileAlone) {
  const SheetPage& kind = GetParam();
  QByteArray longSheet = "{\\rtf1\\ansi ";
  for (int p = 0; longSheet.size() < (3 << 19); ++p)
    longSheet += "Answer " + QByteArray::number(p) + " written by another word processor.\\par ";
  longSheet += "the last answer}";
  for (const QByteArray& foreign : {Rtf("written by another word processor, the last answer"), longSheet}) {
    PageHost host("u");
    WriteLessonWithSheet(host, foreign);
    CPropertyViewPage* page = kind.make();
    ASSERT_TRUE(host.view.AddPage(page));
    host.view.show();
    page->OnInitialUpdate();
    MessageRecorder messages;
    page->LoadLesson("L");
    CRtfEdit* box = kind.box(page);
    EXPECT_EQ(box->IsLoading(), foreign == longSheet);
    ASSERT_TRUE(WaitFor([&] { return !box->IsLoading(); }, 60000));
    box->setFocus();
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    page->LoadLesson("M");
    EXPECT_EQ(host.lib.read("u_Folder/L.rtf"), foreign) << kind.name << ", " << foreign.size() << " bytes";
    page->LoadLesson("L");
    EXPECT_EQ(box->IsLoading(), foreign == longSheet);
    QTest::keyClicks(box, "x");
    page->LoadLesson("M");
    const QByteArray saved = host.lib.read("u_Folder/L.rtf");
    EXPECT_NE(saved, foreign);
    EXPECT_TRUE(saved.contains("x"));
    EXPECT_TRUE(saved.contains("the last answer")) << kind.name << ", " << foreign.size() << " bytes";
    delete page;
    EXPECT_TRUE(messages.messages().empty());
  }
}

// A zoomed page shows its sheet larger, point sizes and all, but saves the
// very file the same typing saves at the template's own size.
TEST_P(SheetPageSignIn, ASheetSavedWhileZoomedIsTheFileSavedWithoutZoom) {
  const SheetPage& kind = GetParam();
  const QByteArray sheet =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Heading\\par\\fs20 My answer: \\b B\\b0\\par}";
  QByteArray saved[2];
  qreal height[2] = {0, 0};
  const double zooms[2] = {1.0, 1.7};
  for (int i = 0; i < 2; ++i) {
    PageHost host("u");
    WriteLessonWithSheet(host, sheet);
    CPropertyViewPage* page = kind.make();
    ASSERT_TRUE(host.view.AddPage(page));
    host.view.show();
    page->OnInitialUpdate();
    page->SetZoom(zooms[i]);
    page->LoadLesson("L");
    CRtfEdit* box = kind.box(page);
    EXPECT_DOUBLE_EQ(box->zoom(), zooms[i]);
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    box->setTextCursor(end);
    QTest::keyClicks(box, " and C");
    height[i] = box->document()->documentLayout()->documentSize().height();
    if (i == 1) SaveShot(page->grab(), QStringLiteral("zoomed sheet %1").arg(kind.name));
    page->LoadLesson("M");
    saved[i] = host.lib.read("u_Folder/L.rtf");
    delete page;
  }
  EXPECT_TRUE(saved[0].contains("and C")) << saved[0].toStdString();
  EXPECT_EQ(saved[1].toStdString(), saved[0].toStdString()) << kind.name;
  // The text itself was shown larger, by about the zoom.
  EXPECT_NEAR(height[1] / height[0], zooms[1], 0.2) << height[0] << " " << height[1];
}

}  // namespace

namespace {

// Pages of two modules share a lesson's sheet file in one program: what one
// saved is not another program's version for the other, which saves over
// it without a word, as a single program always did.
TEST(SheetSession, OneProgramsOwnSaveIsNoOtherVersion) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  MessageRecorder messages;
  Held reading, exam;
  SheetSession r = MakeSession(reading);
  SheetSession e("test", {{".rtf", [&] { return exam.bytes; }, [&] { return exam.changed; }}});
  r.Load("L", "u", ShowInto(reading));
  e.Load("L", "u", ShowInto(exam));
  reading.bytes = "reading sheet";
  reading.changed = true;
  exam.bytes = "exam sheet";
  exam.changed = true;
  r.Close();
  e.Close();
  EXPECT_EQ(lib.read("u_Folder/L.rtf"), QByteArray("exam sheet"));
  EXPECT_FALSE(lib.exists(QString::fromUtf8("u_Folder/L (另一程序的版本).rtf")));
  EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
