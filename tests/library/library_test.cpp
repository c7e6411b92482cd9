/*
 * Tests how list files are split into entries and how lesson names become library paths. The
 * ReadIndexList tests write raw bytes into a TempLibrary and compare the entries read back, or the
 * FileError raised when the file or its folder is missing. The LessonPaths tests mostly compare
 * built strings; the last one reads a real file through two differently built paths.
 */
#include <gtest/gtest.h>

#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "platform/file.h"
#include "testutil.h"

using List = QList<QByteArray>;

struct IndexCase {
  std::string name;
  QByteArray bytes;
  List entries;
};
// gtest calls this to print a parameter; without it a failure would show the raw contents of the
// struct.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

// LF ends an entry and a CR just before it is dropped, but a CR elsewhere stays. A final line end
// adds no extra entry, so "a\nb\n" gives two, yet a lone "\n" gives one empty entry.
std::vector<IndexCase> indexCases() {
  const QByteArray cn = gbk("第一课");
  return {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"empty file", "", {}},
      {"empty middle line", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"blanks kept", " a \r\nb  \n", {" a ", "b  "}},
      {"duplicates kept", "x\nx\n", {"x", "x"}},
      {"gbk bytes", cn + "\r\n" + gbk("Unit 2 阅读") + "\r\n", {cn, gbk("Unit 2 阅读")}},
      {"lone line end", "\n", {""}},
      {"cr inside a line", "a\rb\n", {"a\rb"}},
  };
}

class ReadIndexListLines : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ReadIndexListLines, EveryLineByteForByte) {
  TempLibrary lib;
  lib.write("listen/listen.txt", GetParam().bytes);
  // Written with "/" but read with "\\", so each case also relies on the separator being
  // translated.
  EXPECT_EQ(ReadIndexList("listen\\listen.txt"), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(ReadIndexList, ReadIndexListLines, ::testing::ValuesIn(indexCases()),
                         [](const ::testing::TestParamInfo<IndexCase>& i) {
                           return CaseName(i.index, i.param.name);
                         });

TEST(ReadIndexList, AThousandLinesAllRead) {
  TempLibrary lib;
  QByteArray bytes;
  for (int i = 0; i < 1000; ++i) bytes += "lesson " + QByteArray::number(i) + "\r\n";
  lib.write("reading/type.tst", bytes);
  const List entries = ReadIndexList(lesson::kReadingTypeList);
  ASSERT_EQ(entries.size(), 1000);
  EXPECT_EQ(entries.first(), "lesson 0");
  EXPECT_EQ(entries.last(), "lesson 999");
}

TEST(ReadIndexList, MissingFileIsAFileErrorAndIsNotCreated) {
  TempLibrary lib;
  // The folder exists, so only the file is missing and the cause must be FileNotFound.
  lib.mkdir("listen");
  try {
    ReadIndexList("listen\\Extensive.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), FileCause::FileNotFound);
    EXPECT_EQ(e.message(), QString::fromUtf8("没有找到 listen\\Extensive.txt。"));
  }
  EXPECT_FALSE(lib.exists("listen/Extensive.txt"));
  // A missing folder on the way is an invalid path.
  try {
    // Here the grammar folder was never made, which gives BadPath instead.
    ReadIndexList("grammar\\knowledge.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), FileCause::BadPath);
  }
}

// The separators differ between builders, even for one folder: PaperAnswerKey uses "//" and
// PaperRecording a backslash. The strings are compared exactly, so unifying them would fail here.
TEST(LessonPaths, ConcatenateWithoutChangingTheName) {
  const QByteArray n = gbk("课文 1 ");  // trailing blank kept
  EXPECT_EQ(lesson::TextLesson("guider", n), "guider\\" + n + ".rtf");
  EXPECT_EQ(lesson::ExerciseAnswerKey("cloze", n), "cloze\\" + n + "_Ans.rtf");
  EXPECT_EQ(lesson::DictationTranscript(n), "listen//" + n + ".rtf");
  EXPECT_EQ(lesson::PaperAnswerKey(n), "test//" + n + "_Ans.rtf");
  EXPECT_EQ(lesson::PaperRecording(n), "test\\" + n + ".mp3");
  EXPECT_EQ(lesson::Drill("Unit1"), "grammar\\Unit1.tst");
  EXPECT_EQ(lesson::WordUnit("Vexa_7"), "words\\Vexa_7.zk");
  EXPECT_EQ(lesson::SpeedSubList(gbk("第一组")), "reading\\" + gbk("第一组") + ".txt");
  EXPECT_EQ(lesson::SavedSheet("Tom", n), "Tom_Folder\\" + n + ".rtf");
  EXPECT_EQ(lesson::SavedBreakpoints("Tom", "a"), "Tom_Folder\\a.dd");
  EXPECT_EQ(lesson::RecordList("Tom", "listen"), "Tom_Folder\\listen.tst");
  EXPECT_EQ(lesson::ReviewList("Tom"), "Tom_Folder\\renew.txt");
}

TEST(LessonPaths, NinetyThreeWordUnits) {
  const List units = lesson::UnitNames();
  ASSERT_EQ(units.size(), 93);
  EXPECT_EQ(units.first(), "Vexa_1");
  // Units are ordered by number; sorted as text, Vexa_10 would come right after Vexa_1.
  EXPECT_EQ(units[9], "Vexa_10");
  EXPECT_EQ(units.last(), "Vexa_93");
}

TEST(LessonPaths, TheTwoSeparatorsNameTheSameFile) {
  TempLibrary lib;
  lib.write("listen/a.rtf", "{\\rtf1 x}");
  EXPECT_EQ(ReadWholeFile(lesson::DictationTranscript("a")), "{\\rtf1 x}");
  // This builder gives "listen\\a.rtf" where the one above gives "listen//a.rtf"; both must open
  // the file written once.
  EXPECT_EQ(ReadWholeFile(lesson::TextLesson("listen", "a")), "{\\rtf1 x}");
}
