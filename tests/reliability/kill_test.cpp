// The program killed (SIGKILL) in the middle of a stream of saves: every
// file afterwards holds its old or its new content, never a part. The saves
// are made by a helper process that runs the real frame and keeps leaving
// exercise, dictation and exam lessons, with a new user now and then.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QRandomGenerator>
#include <cmath>
#include <QElapsedTimer>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <thread>

#include "app/DravikView.h"
#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "platform/file.h"
#include "platform/numbers.h"
#include "rtf/rtfreader.h"
#include "reltest.h"
#include "users/UserFile.h"

// The text a helper saves in a round: large enough that writing it takes a
// while, with its round at the start and a mark at the end, so that a part
// of it is told from the whole.
QString RoundText(const QString& who, int round) {
  QString s = who + " round " + QString::number(round) + "\n";
  for (int i = 0; i < 600; ++i) s += QStringLiteral("答案 answer %1 ").arg(i);
  return s + "\nEND";
}

// Whether an RTF file holds one whole RoundText (of any round).
bool IsWholeRoundText(const QByteArray& rtf, const QString& who, int* round = nullptr) {
  if (!rtf.startsWith("{\\rtf")) return false;
  const QString text = rtf::PlainText(rtf).trimmed();
  const QString head = who + " round ";
  if (!text.startsWith(head) || !text.endsWith("END")) return false;
  bool ok = false;
  const int r = text.mid(head.size(), text.indexOf('\n') - head.size()).toInt(&ok);
  if (!ok || text != RoundText(who, r).trimmed()) return false;
  if (round) *round = r;
  return true;
}

// Helper "save-loop": leaves one reading exercise and one dictation lesson
// for the other, round after round, with new work in each (the first
// breakpoint of a dictation lesson moves on each time), and creates the
// next user "uN" every fourth round. Runs until killed.
void SaveLoopHelper() {
  FrameOnDemo app(QDir::currentPath());
  ASSERT_TRUE(app.frame);
  auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
  auto* cloze = static_cast<CExercisePage*>(app.view()->Page(kClozeExercisePage));
  CDictationPage* dict = app.view()->dictationPage();
  CExamPaperPage* exam = app.view()->examPaperPage();
  const QList<QByteArray> reading = ReadIndexList("reading\\tt.tst"),
                          listen = ReadIndexList("listen\\listen.txt"),
                          papers = ReadIndexList("test\\test.txt");
  int users = int(ParseUserList(ReadProgramFile("user.inf")).size());
  // A new cloze lesson every round, so that its record list is rewritten
  // every round: "new 0", "new 1", ... go on from what the list holds.
  const int recorded = int(SplitLines(ReadProgramFile(lesson::RecordList("tom", "cloze"))).size());
  for (int round = 0;; ++round) {
    ex->sheetBox()->setPlainText(RoundText("sheet", round));
    ex->LoadLesson(reading[round % 2]);
    cloze->sheetBox()->setPlainText(RoundText("cloze", round));
    cloze->LoadLesson("new " + QByteArray::number(recorded + round));
    dict->m_dictation->setPlainText(RoundText("dictation", round));
    dict->NudgeRight();  // the first breakpoint moves half a second on
    dict->LoadLesson(listen[round % 2]);
    exam->m_sheet->setPlainText(RoundText("exam", round));
    exam->LoadLesson(papers[round % 2]);
    // Hashing a password takes longer than the saves; a user every fourth round.
    if (round % 4 == 0) AddUserToFile("user.inf", "u" + QByteArray::number(users++), "pw");
  }
}

namespace {

// What a killed helper left, counted.
struct Left {
  int users = 0;
  int clozeLines = 0;
};

// What a killed helper leaves must read whole. Passwords are checked for
// the users from checkFrom on (a check takes a tenth of a second).
Left CheckWhole(int checkFrom, QSet<QByteArray>& unsaved) {
  Left left;
  for (const QByteArray& name : ReadIndexList("test\\test.txt")) {
    const QByteArray sheet = ReadProgramFile(lesson::SavedSheet("tom", name));
    if (!sheet.isEmpty()) EXPECT_TRUE(IsWholeRoundText(sheet, "exam")) << sheet.left(200).toStdString();
  }
  // The cloze list is "new 0", "new 1", ... with no line lost or cut, and
  // every sheet it names is whole.
  const QByteArray clozeList = ReadProgramFile(lesson::RecordList("tom", "cloze"));
  const QList<QByteArray> clozeLines = SplitLines(clozeList);
  EXPECT_TRUE(clozeList.isEmpty() || clozeList.endsWith('\n'));
  for (int i = 0; i < clozeLines.size(); ++i) {
    EXPECT_EQ(clozeLines[i], "new " + QByteArray::number(i));
    // A lesson is recorded before its sheet is written: a kill between the
    // two leaves the last one recorded without a sheet (its old state), and
    // so it stays, as the next program goes on with new lessons.
    const QByteArray sheet = ReadProgramFile(lesson::SavedSheet("tom", clozeLines[i]));
    if (sheet.isEmpty() && (i == clozeLines.size() - 1 || unsaved.contains(clozeLines[i]))) {
      unsaved.insert(clozeLines[i]);
      continue;
    }
    EXPECT_TRUE(IsWholeRoundText(sheet, "cloze"))
        << clozeLines[i].toStdString() << ": " << sheet.left(80).toStdString();
  }
  left.clozeLines = int(clozeLines.size());
  for (const QByteArray& name : ReadIndexList("reading\\tt.tst")) {
    const QByteArray sheet = ReadProgramFile(lesson::SavedSheet("tom", name));
    if (!sheet.isEmpty()) EXPECT_TRUE(IsWholeRoundText(sheet, "sheet")) << sheet.left(200).toStdString();
  }
  for (const QByteArray& name : ReadIndexList("listen\\listen.txt")) {
    // The dictation text shares the sheet name rule; the dictation lessons
    // have names of their own.
    const QByteArray text = ReadProgramFile(lesson::SavedSheet("tom", name));
    if (!text.isEmpty()) EXPECT_TRUE(IsWholeRoundText(text, "dictation")) << text.left(200).toStdString();
    const QByteArray dd = ReadProgramFile(lesson::SavedBreakpoints("tom", name));
    if (!dd.isEmpty()) {
      EXPECT_TRUE(dd.endsWith('\n'));
      const QList<QByteArray> items = SplitLines(dd);
      EXPECT_EQ(items.size(), 1) << dd.toStdString();
      const double t = RtAtof(items.value(0)) * 2;
      EXPECT_EQ(t, std::floor(t)) << dd.toStdString();
    }
  }
  for (const char* list : {"reading", "listen"}) {
    const QByteArray content = ReadProgramFile(lesson::RecordList("tom", list));
    if (content.isEmpty()) continue;
    EXPECT_TRUE(content.endsWith('\n'));
    const QList<QByteArray> lines = SplitLines(content);
    EXPECT_LE(lines.size(), 2);
    EXPECT_EQ(QSet<QByteArray>(lines.begin(), lines.end()).size(), lines.size()) << "no line twice";
  }
  const QByteArray inf = ReadProgramFile("user.inf");
  if (!inf.isEmpty()) {
    EXPECT_TRUE(inf.endsWith('\n'));
    const QList<QByteArray> lines = SplitLines(inf);
    const std::vector<UserEntry> entries = ParseUserList(inf);
    EXPECT_EQ(lines.size(), 1 + 2 * qsizetype(entries.size())) << "the count names every pair";
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].name, "u" + QByteArray::number(int(i)));
      if (int(i) >= checkFrom) EXPECT_TRUE(CheckPassword(entries[i].password, "pw"));
    }
    left.users = int(entries.size());
  }
  return left;
}

// Waits until a save of the helper has made its temporary file (a name that
// starts with a dot, in the library root or the user folder) and returns
// then, or after timeoutMs.
bool WaitForASaveToStart(const QString& root, int timeoutMs) {
  const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (in < 0) return false;
  ::inotify_add_watch(in, root.toLocal8Bit().constData(), IN_CREATE);
  ::inotify_add_watch(in, (root + "/tom_Folder").toLocal8Bit().constData(), IN_CREATE);
  bool seen = false;
  alignas(inotify_event) char buf[4096];
  QElapsedTimer clock;
  clock.start();
  while (!seen && clock.elapsed() < timeoutMs) {
    pollfd pfd{in, POLLIN, 0};
    if (::poll(&pfd, 1, 50) <= 0) continue;
    const ssize_t n = ::read(in, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && e->name[0] == '.') seen = true;
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  ::close(in);
  return seen;
}

TEST(Killed, EveryFileHoldsItsOldOrItsNewContent) {
  if (InHelper()) GTEST_SKIP();
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), true);
  lib.mkdir("tom_Folder");
  QRandomGenerator random(20240611);
  int users = 0, clozeLines = 0, kills = 0, midSave = 0, leftovers = 0;
  QSet<QByteArray> unsaved;  // cloze lessons recorded by a killed program before their sheet
  for (int round = 0; round < 20; ++round) {
    const pid_t pid = StartHelper("save-loop", {}, lib.root());
    ASSERT_GT(pid, 0);
    // Start-up takes a moment, and much longer under a sanitizer or a loaded
    // machine: the kills are timed from the helper's first save, not from its
    // start, so that every round kills a program that is saving. Half the
    // kills come at a random time once saves are running, half right after a
    // save has begun to write.
    ASSERT_TRUE(WaitForASaveToStart(lib.root(), 120000)) << "the helper never began to save";
    std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(700)));
    if (round % 2 == 1 && WaitForASaveToStart(lib.root(), 3000)) {
      std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(3000)));
      ++midSave;
    }
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_EQ(WaitHelper(pid), -1) << "the helper was still saving";
    ++kills;
    const Left now = CheckWhole(users, unsaved);
    EXPECT_GE(now.users, users) << "no account is lost";
    EXPECT_GE(now.clozeLines, clozeLines) << "no record-list line is lost";
    users = now.users;
    clozeLines = now.clozeLines;
    if (::testing::Test::HasFailure()) break;
  }
  // A kill between writing a temporary file and renaming it leaves the
  // temporary file; it is never taken for the real one.
  for (const QString& f : QDir(lib.root() + "/tom_Folder").entryList(QDir::Files | QDir::Hidden))
    if (f.startsWith('.')) ++leftovers;
  for (const QString& f : QDir(lib.root()).entryList(QDir::Files | QDir::Hidden))
    if (f.startsWith(".user.inf.")) ++leftovers;
  EXPECT_GT(users, 0) << "the helper made saves before it was killed";
  EXPECT_GT(clozeLines, 0);
  std::printf(
      "[ killed ] %d kills (%d while a save was writing), %d users and %d cloze lessons saved "
      "(%d recorded just before the kill, without a sheet), %d temporary files left\n",
      kills, midSave, users, clozeLines, int(unsaved.size()), leftovers);
}

}  // namespace
