/*
 * Tests the study history's line format and its file handling. Events are built by the
 * kind-specific makers, turned into text by FormatLine and read back by Parse; the file tests go
 * through Append, Record and Read on a user's folder inside a TempLibrary. SameEvent decides
 * whether an event survived the trip. The last test starts this same binary twice as a helper, so
 * it also has a branch that runs only in those child processes.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "library/StudyHistory.h"
#include "platform/file.h"
#include "testutil.h"

using history::Event;
using history::Kind;

namespace {

// Compares with plain ==, numbers included, so a value that loses a digit in the text form fails.
// The fractions used below, 0.8125 and 93.25, have exact binary forms.
bool SameEvent(const Event& x, const Event& y) {
  return x.time == y.time && x.kind == y.kind && x.page == y.page && x.lesson == y.lesson && x.a == y.a &&
         x.b == y.b && x.c == y.c;
}

}  // namespace

TEST(StudyHistory, EveryKindRoundTripsByteForByte) {
  // Names with GBK bytes, a 0x5C trail byte, "%", a tab and a CR: all come back as they were.
  const QByteArray odd = gbk("淺说") + "\t100%\r";
  const Event events[] = {
      history::DrillEvent(gbk("语法练习一"), 7, 2, 21),
      history::DictationEvent(odd, 0.8125, 48, 39),
      history::SpeedEvent("Speed 3 The Story of Paper", 250, 231),
      history::WordsEvent("Vexa_12", 48, 5),
      history::SheetEvent("reading", gbk("阅读练习一")),
      history::ListenEvent("listen", gbk("泛听一 一次难忘的旅行"), 93.25),
  };
  QByteArray file;
  for (const Event& e : events) file += history::FormatLine(e);
  const history::ReadResult r = history::Parse(file);
  EXPECT_EQ(r.skipped, 0);
  // ASSERT rather than EXPECT, since the loop below indexes six events and must not run on a
  // shorter list.
  ASSERT_EQ(r.events.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(SameEvent(r.events[i], events[i])) << i;
  // One line per event: the tab and CR inside the name are escaped.
  EXPECT_EQ(file.count('\n'), 6);
}

struct SkipCase {
  const char* name;
  QByteArray data;
  int events;
  int skipped;
};

// A valid line has seven tab-separated fields and ends in LF. Six or eight fields, trailing junk
// in a number ("2x"), a negative time or a "%" without two hex digits ("%G1") each cost one
// skipped line, while blank lines are passed over without being counted.
std::vector<SkipCase> skipCases() {
  // The torn case cuts four bytes off this line, its LF among them, so Parse must reject a last
  // line that is merely incomplete.
  const QByteArray good = history::FormatLine(history::DrillEvent("d", 1, 2, 3));
  return {
      {"empty file", "", 0, 0},
      {"garbage line", good + "hello world\n" + good, 2, 1},
      {"unknown kind", "1700000000\tnap\t-\tx\t1\t2\t3\n" + good, 1, 1},
      {"too few fields", "1700000000\tdrill\t-\tx\t1\t2\n", 0, 1},
      {"too many fields", "1700000000\tdrill\t-\tx\t1\t2\t3\t4\n", 0, 1},
      {"number with junk", "1700000000\tdrill\t-\tx\t1\t2x\t3\n", 0, 1},
      {"negative time", "-5\tdrill\t-\tx\t1\t2\t3\n", 0, 1},
      {"bad escape", "1700000000\tdrill\t-\tx%G1\t1\t2\t3\n", 0, 1},
      {"torn last line", good + good.left(good.size() - 4), 1, 1},
      {"blank lines ignored", "\n\r\n" + good + "\n", 1, 0},
      {"crlf line ends", good.left(good.size() - 1) + "\r\n", 1, 0},
  };
}

// Lines that are no events are skipped and counted.
class HistorySkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(HistorySkip, LinesThatAreNoEventsAreSkippedAndCounted) {
  const history::ReadResult r = history::Parse(GetParam().data);
  EXPECT_EQ(r.events.size(), GetParam().events);
  EXPECT_EQ(r.skipped, GetParam().skipped);
}

INSTANTIATE_TEST_SUITE_P(StudyHistory, HistorySkip, ::testing::ValuesIn(skipCases()),
                         [](const ::testing::TestParamInfo<SkipCase>& i) {
                           // gtest accepts only letters, digits and underscores in a test name,
                           // and the names here hold spaces, so CaseName makes the name from index
                           // and text.
                           return CaseName(i.index, i.param.name);
                         });

TEST(StudyHistory, AppendAfterATornLineStartsANewLine) {
  TempLibrary lib;
  lib.mkdir("tom_Folder");
  const Event first = history::SheetEvent("cloze", "a");
  history::Append("tom", first);
  // A kill in the middle of an append leaves half a line without its end.
  const QByteArray torn = history::FormatLine(history::SheetEvent("cloze", "b")).left(12);
  // Writes the intact first line back with the 12-byte fragment behind it, so the file no longer
  // ends in LF when the next Append comes.
  lib.write("tom_Folder/history.txt", lib.read("tom_Folder/history.txt") + torn);
  const Event third = history::DrillEvent("c", 3, 0, 27);
  history::Append("tom", third);

  const history::ReadResult r = history::Read("tom");
  ASSERT_EQ(r.events.size(), 2);
  EXPECT_TRUE(SameEvent(r.events[0], first));
  // Had Append simply written on, the fragment and the third event would share one line and both
  // would be lost. Starting a new line limits the damage to the one skipped fragment.
  EXPECT_TRUE(SameEvent(r.events[1], third));
  EXPECT_EQ(r.skipped, 1);
}

TEST(StudyHistory, MissingFileIsEmptyAndMissingFolderIsAFileError) {
  TempLibrary lib;
  EXPECT_TRUE(history::Read("nobody").events.isEmpty());
  EXPECT_THROW(history::Append("nobody", history::SheetEvent("test", "x")), FileError);
  // Record never throws and never writes for nobody signed in.
  history::Record("nobody", history::SheetEvent("test", "x"));
  // An empty user name would give the folder "_Folder", which is why that name is checked below
  // too.
  history::Record("", history::SheetEvent("test", "x"));
  EXPECT_FALSE(lib.exists("nobody_Folder"));
  EXPECT_FALSE(lib.exists("_Folder"));
}

TEST(StudyHistory, ScoresOfTheKindsThatHaveOne) {
  // 6 of 6 + 2 + 2 = 10 gives 0.6. With nothing counted the sum is 0, and the score is -1 instead
  // of a division by zero.
  EXPECT_DOUBLE_EQ(history::DrillEvent("d", 6, 2, 2).Score(), 0.6);
  EXPECT_DOUBLE_EQ(history::DrillEvent("d", 0, 0, 0).Score(), -1);
  EXPECT_DOUBLE_EQ(history::DictationEvent("t", 0.75, 40, 30).Score(), 0.75);
  EXPECT_DOUBLE_EQ(history::SpeedEvent("s", 200, 150).Score(), 0.75);
  // 260 of 200 would be 1.3; the score is capped at 1. A kind without a score reports a negative
  // number.
  EXPECT_DOUBLE_EQ(history::SpeedEvent("s", 200, 260).Score(), 1.0);
  EXPECT_LT(history::SheetEvent("test", "x").Score(), 0);
}

// Two programs of one user appending at once keep every line whole.
TEST(StudyHistory, TwoProgramsAppendingKeepEveryLine) {
  // Child branch: the variable's value, "a" or "b", prefixes the event names. The return keeps a
  // child from starting children of its own.
  if (qEnvironmentVariableIsSet("DRAVIK_HISTORY_HELPER")) {
    for (int i = 0; i < 200; ++i)
      history::Append("tom",
                      history::DrillEvent(qgetenv("DRAVIK_HISTORY_HELPER") + QByteArray::number(i), i, 1, 2));
    return;
  }
  TempLibrary lib;
  lib.mkdir("tom_Folder");
  QProcess a, b;
  for (QProcess* p : {&a, &b}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DRAVIK_HISTORY_HELPER", p == &a ? "a" : "b");
    p->setProcessEnvironment(env);
    // The children make no TempLibrary; starting in this one's root leads both to the same
    // tom_Folder.
    p->setWorkingDirectory(lib.root());
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=StudyHistory.TwoProgramsAppendingKeepEveryLine"});
  }
  // Both must have ended before the file is read, or the count could be taken too early.
  ASSERT_TRUE(a.waitForFinished(60000));
  ASSERT_TRUE(b.waitForFinished(60000));
  const history::ReadResult r = history::Read("tom");
  EXPECT_EQ(r.skipped, 0);
  // Two children with 200 events each. A line overwritten by the other process lowers this count,
  // and a mixed one shows up as skipped.
  EXPECT_EQ(r.events.size(), 400);
}
