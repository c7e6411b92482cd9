#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <sys/wait.h>
#include <unistd.h>

#include "pages/reading/RecordList.h"
#include "platform/file.h"
#include "testutil.h"

TEST(RecordList, MissingListIsCreatedEmptyByEitherOperation) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  EXPECT_FALSE(IsRecorded("u_Folder\\reading.tst", "a"));
  EXPECT_TRUE(lib.exists("u_Folder/reading.tst"));
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), QByteArray());

  RecordLesson("u_Folder\\cloze.tst", "a");
  EXPECT_EQ(lib.read("u_Folder/cloze.tst"), QByteArray("a\n"));
}

TEST(RecordList, AppendsInOrderAndNeverTwice) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  const QByteArray list = "u_Folder\\reading.tst";
  RecordLesson(list, gbk("第一课"));
  RecordLesson(list, "b");
  RecordLesson(list, gbk("第一课"));
  RecordLesson(list, "b");
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), gbk("第一课") + "\nb\n");
  EXPECT_TRUE(IsRecorded(list, gbk("第一课")));
  EXPECT_TRUE(IsRecorded(list, "b"));
}

// Names are compared byte for byte: case, blanks and the code page's bytes
// all count.
namespace {

struct RecordedRow {
  QByteArray name;
  bool recorded;
};

const RecordedRow kRecordedRows[] = {
    {"Lesson 1", true},                // the CR of a CR LF line end is not part of the name
    {"lesson 1", false},               // letter case
    {"Lesson 1 ", false},              // trailing blank
    {" Lesson 1", false},              // leading blank
    {"Lesson", false},                 // a prefix
    {gbk("阅读"), true},  {"", true},  // the empty line in the list
};

}  // namespace

class RecordedName : public ::testing::TestWithParam<RecordedRow> {};

TEST_P(RecordedName, ComparesByteForByte) {
  TempLibrary lib;
  lib.write("u_Folder/reading.tst", "Lesson 1\r\n" + gbk("阅读") + "\n\n");
  EXPECT_EQ(IsRecorded("u_Folder\\reading.tst", GetParam().name), GetParam().recorded);
}

INSTANTIATE_TEST_SUITE_P(RecordList, RecordedName, ::testing::ValuesIn(kRecordedRows),
                         [](const ::testing::TestParamInfo<RecordedRow>& i) {
                           return CaseName(i.index, i.param.name.toStdString());
                         });

TEST(RecordList, RecordingComparesByteForByte) {
  TempLibrary lib;
  lib.write("u_Folder/reading.tst", "Lesson 1\r\n" + gbk("阅读") + "\n\n");
  const QByteArray list = "u_Folder\\reading.tst";

  RecordLesson(list, "lesson 1");
  RecordLesson(list, "Lesson 1 ");
  RecordLesson(list, "Lesson 1");
  EXPECT_EQ(lib.read("u_Folder/reading.tst"), "Lesson 1\r\n" + gbk("阅读") + "\n\nlesson 1\nLesson 1 \n");
}

// A last line without a line end (a list edited by hand) is ended before the
// next name, so that neither name is lost.
TEST(RecordList, LastLineWithoutLineEndKeepsBothNames) {
  TempLibrary lib;
  lib.write("u_Folder/test.tst", "a\nb");
  RecordLesson("u_Folder\\test.tst", "c");
  EXPECT_EQ(lib.read("u_Folder/test.tst"), QByteArray("a\nb\nc\n"));
  EXPECT_TRUE(IsRecorded("u_Folder\\test.tst", "b"));
  EXPECT_TRUE(IsRecorded("u_Folder\\test.tst", "c"));
  EXPECT_FALSE(IsRecorded("u_Folder\\test.tst", "bc"));
}

TEST(RecordList, MissingUserFolderIsABadPath) {
  TempLibrary lib;
  for (int op = 0; op < 2; ++op) {
    try {
      if (op == 0) RecordLesson("gone_Folder\\reading.tst", "a");
      else IsRecorded("gone_Folder\\reading.tst", "a");
      ADD_FAILURE() << "no error, op " << op;
    } catch (const FileError& e) {
      EXPECT_EQ(e.cause(), FileCause::BadPath);
      EXPECT_EQ(e.path(), QByteArray("gone_Folder\\reading.tst"));
    }
  }
  EXPECT_FALSE(lib.exists("gone_Folder"));
}

// Two programs recording into one list at the same time: every name ends up
// in it exactly once and no line is lost.
TEST(RecordList, ConcurrentProgramsLoseNoLine) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  const QByteArray list = "u_Folder\\listen.tst";
  constexpr int kWriters = 4;
  constexpr int kNames = 60;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        // Every writer records its own names and the shared ones.
        for (int i = 0; i < kNames; ++i) {
          RecordLesson(list, "w" + QByteArray::number(w) + "_" + QByteArray::number(i));
          RecordLesson(list, "shared_" + QByteArray::number(i));
        }
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const QList<QByteArray> lines = SplitLines(lib.read("u_Folder/listen.tst"));
  EXPECT_EQ(lines.size(), kWriters * kNames + kNames);
  for (int i = 0; i < kNames; ++i) {
    EXPECT_EQ(lines.count("shared_" + QByteArray::number(i)), 1) << i;
    for (int w = 0; w < kWriters; ++w)
      EXPECT_EQ(lines.count("w" + QByteArray::number(w) + "_" + QByteArray::number(i)), 1);
  }
}
