// Several programs at once on one library, as in a classroom on a shared
// folder: two create users at the same time, two save the same user's
// lessons. No account and no record-list line is lost; where both save the
// same sheet, the last save wins whole.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <thread>

#include "app/DravikView.h"
#include "pages/reading/DictationPage.h"
#include "library/LessonPaths.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "platform/file.h"
#include "reltest.h"
#include "rtf/rtfreader.h"
#include "users/LoginDlg.h"
#include "users/UserFile.h"

QString RoundText(const QString& who, int round);
bool IsWholeRoundText(const QByteArray& rtf, const QString& who, int* round = nullptr);
void SaveLoopHelper();

namespace {

// Helper "add-users PREFIX COUNT [race]": creates users PREFIX1 ..
// PREFIXCOUNT with the login dialog's "new user" button, one dialog each.
// In a race another program creates the same names: a name it made first
// is refused (the dialog stays open and is cancelled).
void AddUsersHelper(const QString& prefix, int count, bool race) {
  UseTestPauses();
  for (int i = 1; i <= count; ++i) {
    QByteArray signedIn;
    const int r = SignUpDialog(prefix + QString::number(i), "pw" + QString::number(i), signedIn);
    if (race && r == IDCANCEL) continue;
    ASSERT_EQ(r, IDOK) << i;
    ASSERT_EQ(signedIn, (prefix + QString::number(i)).toUtf8());
  }
}

// Helper "record-lessons PREFIX COUNT": as user tom, opens reading
// exercises PREFIX1 .. PREFIXCOUNT one after the other and closes.
void RecordLessonsHelper(const QString& prefix, int count) {
  FrameOnDemo app(QDir::currentPath());
  ASSERT_TRUE(app.frame);
  auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
  MessageRecorder messages;
  for (int i = 1; i <= count; ++i) {
    ex->LoadLesson((prefix + QString::number(i)).toUtf8());
    ex->sheetBox()->setPlainText(prefix + QString::number(i));
  }
  app.close();
  ASSERT_TRUE(messages.messages().empty());
}

// Helper "same-sheet WHO COUNT": as user tom, saves COUNT versions of the
// sheet of lesson "shared" by leaving it for "other" and coming back.
void SameSheetHelper(const QString& who, int count) {
  FrameOnDemo app(QDir::currentPath());
  ASSERT_TRUE(app.frame);
  auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
  MessageRecorder messages;
  for (int i = 1; i <= count; ++i) {
    ex->LoadLesson("shared");
    ex->sheetBox()->setPlainText(RoundText(who, i));
    ex->LoadLesson("other");
  }
  app.close();
  // The only messages: a version of the other program kept beside the sheet.
  for (const MessageRecord& m : messages.messages())
    EXPECT_TRUE(m.text.contains(QString::fromUtf8("两个版本都已保留"))) << m.text.toStdString();
}

// Waits until the file exists (a step of the other program).
bool WaitForFile(const QString& path, int ms = 60000) {
  for (int waited = 0; !QFileInfo::exists(path); waited += 10) {
    if (waited > ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Helper "one-lesson WHO PAGE TEXT [GO]": as user tom, opens lesson
// "shared" on the reading exercise page or the dictation page, says so with
// the file opened-WHO, waits for the file GO when given, types TEXT (none
// when empty) and, on the dictation page, moves the first breakpoint on,
// then closes the program. Its messages go to messages-WHO. TEXT "-" types
// nothing, GO "-" waits for nothing.
void OneLessonHelper(const QString& who, const QString& pageName, const QString& text, const QString& go) {
  FrameOnDemo app(QDir::currentPath());
  ASSERT_TRUE(app.frame);
  MessageRecorder messages;
  const bool dictation = pageName == "dictation";
  CDictationPage* dict = app.view()->dictationPage();
  auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
  if (dictation) dict->LoadLesson("shared");
  else ex->LoadLesson("shared");
  QFile(QStringLiteral("opened-") + who).open(QIODevice::WriteOnly);
  if (go != "-") ASSERT_TRUE(WaitForFile(go));
  if (text != "-") {
    CRtfEdit* box = dictation ? dict->m_dictation : ex->sheetBox();
    box->setPlainText(text);
    if (dictation) dict->NudgeRight();
  }
  app.close();
  QFile out(QStringLiteral("messages-") + who);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  for (const MessageRecord& m : messages.messages()) out.write(m.text.toUtf8() + "\n");
}

}  // namespace

// The entry point of every helper process (see StartHelper).
TEST(Helper, Run) {
  if (!InHelper()) GTEST_SKIP() << "runs only as a helper process";
  const QByteArray name = HelperName();
  const QStringList args = HelperArgs();
  if (name == "save-loop") SaveLoopHelper();
  else if (name == "add-users") AddUsersHelper(args.value(0), args.value(1).toInt(), args.value(2) == "race");
  else if (name == "record-lessons") RecordLessonsHelper(args.value(0), args.value(1).toInt());
  else if (name == "same-sheet") SameSheetHelper(args.value(0), args.value(1).toInt());
  else if (name == "one-lesson") OneLessonHelper(args.value(0), args.value(1), args.value(2), args.value(3));
  else FAIL() << "no helper " << name.toStdString();
}

namespace {

struct TwoPrograms : ::testing::Test {
  TempLibrary lib;
  void SetUp() override {
    if (InHelper()) GTEST_SKIP();
    CopyDemoLibrary(lib.root());
    lib.mkdir("tom_Folder");
  }
  // Runs two helpers at once and waits for both to succeed.
  void runBoth(const QString& name, const QStringList& a, const QStringList& b) {
    const pid_t p = StartHelper(name, a, lib.root());
    const pid_t q = StartHelper(name, b, lib.root());
    ASSERT_GT(p, 0);
    ASSERT_GT(q, 0);
    EXPECT_EQ(WaitHelper(p), 0);
    EXPECT_EQ(WaitHelper(q), 0);
  }
};

TEST_F(TwoPrograms, CreatingUsersLosesNoAccount) {
  runBoth("add-users", {"ann", "15"}, {"bob", "15"});
  const std::vector<UserEntry> users = ParseUserList(lib.read("user.inf"));
  ASSERT_EQ(users.size(), 30u);
  for (const char* who : {"ann", "bob"})
    for (int i = 1; i <= 15; ++i) {
      const QByteArray name = who + QByteArray::number(i);
      const int at = FindUser(users, name);
      ASSERT_GE(at, 0) << name.toStdString();
      EXPECT_TRUE(CheckPassword(users[size_t(at)].password, "pw" + QByteArray::number(i)));
      EXPECT_TRUE(lib.exists(QString::fromUtf8(name + "_Folder")));
    }
}

TEST_F(TwoPrograms, CreatingTheSameUsersMakesEachOnce) {
  runBoth("add-users", {"sam", "10", "race"}, {"sam", "10", "race"});
  const std::vector<UserEntry> users = ParseUserList(lib.read("user.inf"));
  ASSERT_EQ(users.size(), 10u);
  for (int i = 1; i <= 10; ++i) {
    const QByteArray name = "sam" + QByteArray::number(i);
    EXPECT_EQ(std::count_if(users.begin(), users.end(), [&](const UserEntry& e) { return e.name == name; }),
              1);
    const int at = FindUser(users, name);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(CheckPassword(users[size_t(at)].password, "pw" + QByteArray::number(i)));
    EXPECT_TRUE(lib.exists(QString::fromUtf8(name + "_Folder")));
  }
}

TEST_F(TwoPrograms, SavingOneUsersLessonsLosesNoRecordLine) {
  runBoth("record-lessons", {"A", "25"}, {"B", "25"});
  const QList<QByteArray> lines = SplitLines(lib.read("tom_Folder/reading.tst"));
  EXPECT_EQ(lines.size(), 50);
  for (const char* who : {"A", "B"})
    for (int i = 1; i <= 25; ++i) {
      const QByteArray name = who + QByteArray::number(i);
      EXPECT_EQ(lines.count(name), 1) << name.toStdString();
      EXPECT_TRUE(lib.read(QString::fromUtf8("tom_Folder/" + name + ".rtf")).contains(name));
    }
}

// Where both save the same sheet round after round, every version on disk
// is whole; a version one program saved while the other held changes is
// kept beside the sheet, whole too.
TEST_F(TwoPrograms, EveryVersionOfOneSheetIsWhole) {
  const pid_t p = StartHelper("same-sheet", {"first", "20"}, lib.root());
  const pid_t q = StartHelper("same-sheet", {"second", "20"}, lib.root());
  // While both save, every read of the sheet finds one whole version.
  int reads = 0;
  for (int i = 0; i < 400; ++i) {
    const QByteArray now = lib.read("tom_Folder/shared.rtf");
    if (!now.isEmpty()) {
      ++reads;
      EXPECT_TRUE(IsWholeRoundText(now, "first") || IsWholeRoundText(now, "second"))
          << now.left(100).toStdString();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(WaitHelper(p), 0);
  EXPECT_EQ(WaitHelper(q), 0);
  EXPECT_GT(reads, 0);
  // At the end it is one program's last version, whole.
  const QByteArray last = lib.read("tom_Folder/shared.rtf");
  int r = 0;
  EXPECT_TRUE((IsWholeRoundText(last, "first", &r) || IsWholeRoundText(last, "second", &r)) && r == 20);
  const QList<QByteArray> lines = SplitLines(lib.read("tom_Folder/reading.tst"));
  EXPECT_EQ(lines.count("shared"), 1);
  EXPECT_EQ(lines.count("other"), 1);
  for (const QString& kept : QDir(lib.root() + "/tom_Folder").entryList({QString::fromUtf8("shared (*")})) {
    const QByteArray k = lib.read("tom_Folder/" + kept);
    EXPECT_TRUE(IsWholeRoundText(k, "first") || IsWholeRoundText(k, "second")) << kept.toStdString();
  }
}

// Two programs signed in as one user on one lesson: A opens it first and
// waits while B opens it, works and closes; then A closes, with or without
// work of its own.
struct OneUserTwice : TwoPrograms, ::testing::WithParamInterface<const char*> {
  QString page() const { return GetParam(); }
  QByteArray messagesOf(const char* who) { return lib.read(QString("messages-") + who); }
  void run(const QString& aText) {
    const pid_t a = StartHelper("one-lesson", {"A", page(), aText, "go-A"}, lib.root());
    ASSERT_GT(a, 0);
    ASSERT_TRUE(WaitForFile(lib.root() + "/opened-A"));
    const pid_t b = StartHelper("one-lesson", {"B", page(), "B's work", "-"}, lib.root());
    ASSERT_GT(b, 0);
    EXPECT_EQ(WaitHelper(b), 0);
    lib.write("go-A", "");
    EXPECT_EQ(WaitHelper(a), 0);
  }
  QString sheetText(const QString& path) { return rtf::PlainText(lib.read(path)).trimmed(); }
};

TEST_P(OneUserTwice, AProgramThatOnlyLookedSavesNothingOverTheOther) {
  lib.write("tom_Folder/shared.rtf", "{\\rtf1\\ansi earlier work\\par}");
  lib.write("tom_Folder/shared.dd", "0\n3.5\n");
  lib.write(page() == "dictation" ? "tom_Folder/listen.tst" : "tom_Folder/reading.tst", "shared\n");
  run("-");
  EXPECT_EQ(sheetText("tom_Folder/shared.rtf"), "B's work");
  if (page() == "dictation") EXPECT_EQ(lib.read("tom_Folder/shared.dd"), QByteArray("0.5\n3.5\n"));
  EXPECT_EQ(messagesOf("A"), QByteArray());
  EXPECT_EQ(messagesOf("B"), QByteArray());
  EXPECT_EQ(QDir(lib.root() + "/tom_Folder").entryList({QString::fromUtf8("shared (*")}), QStringList());
}

TEST_P(OneUserTwice, ConflictingEditsKeepBoth) {
  run("A's work");
  EXPECT_EQ(sheetText("tom_Folder/shared.rtf"), "A's work");
  const QString kept = QString::fromUtf8("tom_Folder/shared (另一程序的版本).rtf");
  EXPECT_EQ(sheetText(kept), "B's work");
  const QString said = QString::fromUtf8(messagesOf("A"));
  EXPECT_TRUE(said.contains(QString::fromUtf8("tom_Folder\\shared.rtf 已被另一个程序修改过。")))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QString::fromUtf8("另存为 tom_Folder\\shared (另一程序的版本).rtf")))
      << said.toStdString();
  EXPECT_EQ(messagesOf("B"), QByteArray());
  if (page() == "dictation") {
    // Neither could move the only breakpoint (no recording): one file, nothing to keep.
    EXPECT_EQ(lib.read("tom_Folder/shared.dd"), QByteArray("0\n"));
    EXPECT_FALSE(lib.exists(QString::fromUtf8("tom_Folder/shared (另一程序的版本).dd")));
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, OneUserTwice, ::testing::Values("exercise", "dictation"));

}  // namespace
