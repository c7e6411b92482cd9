// The content library is outside input: a lesson name that would lead out of
// the library root (an absolute path, "..", a drive letter) is refused with
// the bad-path message by the pages, and nothing outside the root is opened
// or created. Names that stay inside are used exactly as they stand.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "app/DravikView.h"
#include "library/LessonPaths.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "pages/reading/ListeningPage.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "reltest.h"

namespace {

// The library lives two folders down in a temporary folder, so that a path
// that leaves it lands in folders the test watches.
struct OutsideNames : ::testing::Test {
  TempLibrary outer;
  QString root;
  std::unique_ptr<FrameOnDemo> app;
  std::unique_ptr<MessageRecorder> messages;
  QStringList outsideBefore;

  void SetUp() override {
    root = outer.root() + "/school/library";
    QDir().mkpath(root);
    CopyDemoLibrary(root, true);
    QDir().mkpath(outer.root() + "/abs");  // a real folder an absolute name points into
    QDir::setCurrent(root);
    app = std::make_unique<FrameOnDemo>(root);
    ASSERT_TRUE(app->frame);
    messages = std::make_unique<MessageRecorder>();
    outsideBefore = outside();
  }
  void TearDown() override {
    app.reset();
    messages.reset();
    QDir::setCurrent(outer.root());
  }
  // Everything below the outer folder that is not the library.
  QStringList outside() {
    QStringList all = FilesBelow(outer.root());
    all.removeIf([](const QString& p) { return p.startsWith("school/library/") || p == "school/library"; });
    return all;
  }
  CDravikView* view() { return app->view(); }
};

// Names that lead out of the root, as an index list could hold them.
std::vector<QByteArray> leavingNames(const QString& outerRoot) {
  return {
      "..\\..\\outside",
      "../../outside",
      "..\\..\\..\\..\\..\\..\\..\\..\\tmp\\outside",
      "..\xd9/..\xd9/outside",  // ".." followed by half a double-byte character
      outerRoot.toUtf8() + "/abs/outside",
      "C:\\Windows\\outside",
      "\\\\server\\share\\outside",
  };
}

bool isBadPathMessage(const QString& text) { return text.endsWith(QString::fromUtf8(" 中包含无效的路径。")); }

TEST_F(OutsideNames, EveryPageRefusesThemAndCreatesNothingOutside) {
  struct PageCase {
    const char* page;
    std::function<void(const QByteArray&)> load;
    // Whether the load itself reports the name: the listening page only
    // hands the recording to the player, which shows nothing; the dictation
    // page opens no file of a lesson without saved work, so it refuses the
    // names whose files leave the library and takes the others (their saves
    // then fail with the bad-path message, as for a missing folder).
    std::function<bool(const QByteArray&)> reports;
  };
  auto always = [](const QByteArray&) { return true; };
  auto leaves = [](const QByteArray& n) { return !MapPath(lesson::ListeningRecording(n)).ok(); };
  bool dictationHeldOne = false;
  auto* guide = view()->guidePage();
  auto* exercise = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  const std::vector<PageCase> pages = {
      {"guide text", [&](const QByteArray& n) { guide->LoadLesson(n); }, always},
      {"grammar text", [&](const QByteArray& n) { view()->Page(kGrammarTextPage)->LoadLesson(n); }, always},
      {"reading exercise", [&](const QByteArray& n) { exercise->LoadLesson(n); }, always},
      {"exam paper", [&](const QByteArray& n) { view()->examPaperPage()->LoadLesson(n); }, always},
      {"drill", [&](const QByteArray& n) { view()->drillPage()->LoadLesson(n); }, always},
      {"vocabulary", [&](const QByteArray& n) { view()->vocabularyPage()->LoadLesson(n); }, always},
      {"speed reading", [&](const QByteArray& n) { view()->speedReadingPage()->LoadLesson(n); }, always},
      {"dictation", [&](const QByteArray& n) { view()->dictationPage()->LoadLesson(n); },
       [&](const QByteArray& n) {
         // Once it holds such a lesson, every later load first fails to save it.
         const bool reported = leaves(n) || dictationHeldOne;
         dictationHeldOne = dictationHeldOne || !leaves(n);
         return reported;
       }},
      {"listening", [&](const QByteArray& n) { view()->listeningPage()->LoadLesson(n); },
       [](const QByteArray&) { return false; }},
  };
  const QStringList libraryBefore = FilesBelow(root);
  for (const QByteArray& name : leavingNames(outer.root())) {
    for (const PageCase& pc : pages) {
      SCOPED_TRACE(std::string(pc.page) + " with " + name.toStdString());
      messages->clear();
      pc.load(name);
      if (pc.reports(name)) {
        ASSERT_GE(messages->messages().size(), 1u);
        EXPECT_TRUE(isBadPathMessage(messages->messages()[0].text))
            << messages->messages()[0].text.toStdString();
        EXPECT_EQ(messages->messages()[0].icon, MsgIcon::Stop);
      } else {
        EXPECT_TRUE(messages->messages().empty());
      }
      EXPECT_EQ(outside(), outsideBefore);
    }
  }
  // The pages that keep work save it when the program closes: nothing of the
  // refused names is written outside either.
  app->close();
  EXPECT_EQ(outside(), outsideBefore);
  // Inside the library, at most empty files of names that stay inside (an
  // absolute name's parts below a module folder) could be new; none is.
  QStringList libraryAfter = FilesBelow(root);
  libraryAfter.removeIf([&](const QString& p) { return libraryBefore.contains(p); });
  libraryAfter.removeIf([](const QString& p) { return p.startsWith("tom_Folder/"); });
  EXPECT_TRUE(libraryAfter.isEmpty()) << libraryAfter.join(' ').toStdString();
}

TEST_F(OutsideNames, NamesInsideTheLibraryAreUsedAsTheyStand) {
  // Leading and trailing blanks, dots inside and at the end, a name like a file.
  // "..\xd9\\" is ".." and one character whose trail byte is 0x5C, not a
  // separator.
  const std::vector<QByteArray> names = {" Reading  Practice ",    "a..b", "...", "x.rtf", gbk("练习 三."),
                                         "..\xd9\\..\xd9\\outside"};
  auto* exercise = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  for (const QByteArray& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile f(root + "/reading/" + cp936::toText(name) + ".rtf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 lesson " + name.toHex() + "}");
    f.close();
    messages->clear();
    exercise->LoadLesson(name);
    EXPECT_TRUE(messages->messages().empty());
    EXPECT_EQ(exercise->GetCurrentLesson(), name);
    EXPECT_TRUE(exercise->lessonBox()->toPlainText().contains(QString::fromLatin1(name.toHex())));
    exercise->sheetBox()->setPlainText("sheet " + QString::fromLatin1(name.toHex()));
  }
  exercise->LoadLesson(names[0]);
  const QList<QByteArray> recorded = SplitLines(ReadProgramFile(lesson::RecordList("tom", "reading")));
  EXPECT_EQ(recorded, QList<QByteArray>(names.begin(), names.end()));
  for (const QByteArray& name : names.size() > 1 ? std::vector<QByteArray>(names.begin() + 1, names.end())
                                                 : std::vector<QByteArray>{}) {
    QFile f(root + "/tom_Folder/" + cp936::toText(name) + ".rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_TRUE(f.readAll().contains(name.toHex()));
  }
}

TEST(LibraryPaths, HalfACharacterAfterTwoDotsIsRefused) {
  // Found by the index-list fuzz target: the component's bytes are not
  // "..", but they decode to it.
  for (const QByteArray& p : {QByteArray("guider\\..\xd9/..\xd9/x.rtf"), QByteArray("..\x81"),
                              QByteArray("tom_Folder\\..\xfe/x.dd")})
    EXPECT_EQ(MapPath(p).problem, PathProblem::LeavesRoot) << p.toHex().toStdString();
  EXPECT_EQ(MapPath("a..\xd9").problem, PathProblem::None);
}

}  // namespace
