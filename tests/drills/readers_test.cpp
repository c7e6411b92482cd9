// The drill-page computations: drill files, word lists, the card order,
// the review list, the phonetic codes and the speed-reading arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "pages/drills/DrillFile.h"
#include "pages/drills/PhoneticCodes.h"
#include "pages/drills/WordCount.h"
#include "pages/drills/WordList.h"
#include "testutil.h"

namespace {

// A drill of n questions whose fields name their place: "Q3", "A3", ...
QByteArray DrillText(int questions, const char* eol = "\r\n") {
  QByteArray out;
  for (int q = 1; q <= questions; ++q) {
    out += "Q" + QByteArray::number(q) + eol;
    out += QByteArray("ABCD").mid((q - 1) % 4, 1) + eol;
    for (const char* o : {"a", "b", "c", "d"}) out += QByteArray(o) + QByteArray::number(q) + eol;
  }
  return out;
}

}  // namespace

TEST(DrillFile, ReadsThirtyQuestionsOfSixLines) {
  for (const char* eol : {"\r\n", "\n"}) {
    const DrillSet d = ParseDrill(DrillText(30, eol));
    EXPECT_EQ(d[0].text, "Q1") << eol;
    EXPECT_EQ(d[0].answer, "A");
    EXPECT_EQ(d[0].options[3], "d1");
    EXPECT_EQ(d[29].text, "Q30");
    EXPECT_EQ(d[29].answer, "B");
    EXPECT_EQ(d[29].options[0], "a30");
    EXPECT_EQ(d[29].options[3], "d30");
  }
}

TEST(DrillFile, ShortLongAndEmptyFiles) {
  // 12 lines fill questions 1 and 2; the rest is empty.
  const DrillSet twelve = ParseDrill(DrillText(2));
  EXPECT_EQ(twelve[1].options[3], "d2");
  for (int q = 2; q < kDrillQuestions; ++q) {
    EXPECT_TRUE(twelve[q].text.isEmpty());
    EXPECT_TRUE(twelve[q].answer.isEmpty());
    for (const QByteArray& o : twelve[q].options) EXPECT_TRUE(o.isEmpty());
  }
  // A file that ends inside a question leaves the rest of it empty.
  const DrillSet partial = ParseDrill("Q1\nC\nfirst");
  EXPECT_EQ(partial[0].options[0], "first");
  EXPECT_TRUE(partial[0].options[1].isEmpty());
  // Lines after 180 are ignored.
  const DrillSet longer = ParseDrill(DrillText(34));
  EXPECT_EQ(longer[29].options[3], "d30");
  EXPECT_TRUE(ParseDrill(QByteArray())[0].text.isEmpty());
}

struct AnswerKeyRow {
  QByteArray key;
  int right;  // the letter that is right, -1 none
};

const AnswerKeyRow kAnswerKeyRows[] = {
    {" C ", 2}, {"C", 2},   {"  D", 3},  {"A  ", 0},   {"c", -1}, {"\tC", -1},
    {"", -1},   {"CC", -1}, {"C\t", -1}, {" B B", -1}, {"E", -1},
};

class DrillAnswerKey : public ::testing::TestWithParam<AnswerKeyRow> {};

TEST_P(DrillAnswerKey, MarksTheRightOption) {
  const AnswerKeyRow& r = GetParam();
  const DrillSet d = ParseDrill("question\n" + r.key + "\na\nb\nc\nd\n");
  for (int letter = 0; letter < 4; ++letter)
    EXPECT_EQ(IsRightOption(d[0], letter), letter == r.right) << "letter " << letter;
}

INSTANTIATE_TEST_SUITE_P(DrillFile, DrillAnswerKey, ::testing::ValuesIn(kAnswerKeyRows),
                         [](const ::testing::TestParamInfo<AnswerKeyRow>& i) {
                           return CaseName(i.index, i.param.key.toStdString());
                         });

TEST(DrillFile, AnswerKeys) {}

TEST(WordList, ReadsWordsAndRelatedEntries) {
  const QByteArray text =
      gbk("2\r\n"
          "apple\r\n5Apl\r\nn. 苹果\r\n一种水果\r\nan apple a day\r\n"
          "2\r\n"
          "apples\r\n5Aplz\r\n复数\r\n"
          "apple tree\r\n5Apl tri:\r\n苹果树\r\n"
          "think\r\nWINk\r\nv. 想\r\n\r\nthink about\r\n"
          "0\r\n"
          "trailing line\r\n");
  const WordList l = ParseWordList(text);
  ASSERT_EQ(l.count(), 2);
  EXPECT_EQ(l.words[0].headword, "apple");
  EXPECT_EQ(l.words[0].phonetic, "5Apl");
  EXPECT_EQ(l.words[0].detail1, gbk("n. 苹果"));
  EXPECT_EQ(l.words[0].detail3, "an apple a day");
  ASSERT_EQ(l.words[0].related.size(), 2u);
  EXPECT_EQ(l.words[0].related[1].text1, "apple tree");
  EXPECT_EQ(l.words[0].related[1].phonetic, "5Apl tri:");
  EXPECT_EQ(l.words[0].related[1].text2, gbk("苹果树"));
  EXPECT_EQ(l.words[1].headword, "think");
  EXPECT_TRUE(l.words[1].detail2.isEmpty());
  EXPECT_TRUE(l.words[1].related.empty());
}

struct WordCountRow {
  const char* text;
  int words;
  int relatedOfFirst;     // -1: no first word
  const char* lastField;  // detail3 of the last word read
};

const WordCountRow kWordCountRows[] = {
    {"", 0, -1, ""},
    {"x\nw\np\n1\n2\n3\n0\n", 0, -1, ""},           // a count that is no number is 0
    {"-4\nw\np\n1\n2\n3\n0\n", 0, -1, ""},          // a negative count is 0
    {"  1abc\nw\np\n1\n2\n3\n0\n", 1, 0, "3"},      // atoi: blanks, digits, the rest ignored
    {"+1\nw\np\n1\n2\n3\n-2\nr\n", 1, 0, "3"},      // a negative related count is 0
    {"1\nw\np\n1\n2\n3\nmany\nr\n", 1, 0, "3"},     // so is one that is no number
    {"1\nw\np\n1", 1, 0, ""},                       // the file ends inside the word
    {"3\nw\np\n1\n2\n3\n0\n", 1, 0, "3"},           // words that would start after the end are not made
    {"2147483647\nw\np\n1\n2\n3\n0\n", 1, 0, "3"},  // nor does a huge count cost anything
    {"99999999999999\nw\n", 1, 0, ""},              // beyond int: clamped, still bounded by the file
    {"1\nw\np\n1\n2\n3\n2147483647\na\nb\nc\n", 1, 1, "3"},  // a huge related count: the entries there are
    {"1\nw\np\n1\n2\n3\n2\na\nb\n", 1, 1, "3"},              // a related entry cut short still counts
};

class WordListCount : public ::testing::TestWithParam<WordCountRow> {};

TEST_P(WordListCount, CountsAndEarlyEnds) {
  const WordCountRow& r = GetParam();
  const WordList l = ParseWordList(r.text);
  EXPECT_EQ(l.count(), r.words);
  if (r.relatedOfFirst >= 0 && l.count() > 0) {
    EXPECT_EQ(static_cast<int>(l.words[0].related.size()), r.relatedOfFirst);
    EXPECT_EQ(l.words.back().detail3, QByteArray(r.lastField));
  }
}

INSTANTIATE_TEST_SUITE_P(WordList, WordListCount, ::testing::ValuesIn(kWordCountRows),
                         [](const ::testing::TestParamInfo<WordCountRow>& i) {
                           return CaseName(i.index, i.param.text);
                         });

TEST(WordList, ARelatedEntryCutShortHasItsMissingFieldEmpty) {
  // The related entry cut short has its missing field empty.
  const WordList cut = ParseWordList("1\nw\np\n1\n2\n3\n2\na\nb\n");
  EXPECT_EQ(cut.words[0].related[0].phonetic, "b");
  EXPECT_TRUE(cut.words[0].related[0].text2.isEmpty());
}

TEST(WordList, ShuffleSwapsEachPlaceWithADrawnOne) {
  // With draws 2, 0, 3, 3 on four cards: swap(0,2) -> 2 1 0 3; swap(1,0) -> 1 2 0 3;
  // swap(2,3) -> 1 2 3 0; swap(3,3) -> 1 2 3 0.
  const int draws[] = {2, 4, 7, 3};  // taken modulo 4
  int k = 0;
  EXPECT_EQ(ShuffleOrder(4, [&] { return draws[k++]; }), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(ShuffleOrder(1, [] { return 12345; }), std::vector<int>{0});
  EXPECT_TRUE(ShuffleOrder(0, [] { return 1; }).empty());
  // With the runtime's generator the order is a permutation.
  std::srand(7);
  std::vector<int> order = ShuffleOrder(93, [] { return std::rand(); });
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 93; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

struct PositionRow {
  int pos, count;
  bool loop;
  int next, prev;
};

const PositionRow kPositionRows[] = {
    {0, 5, false, 1, 0}, {4, 5, false, 4, 3}, {0, 5, true, 1, 4},  {4, 5, true, 0, 3},
    {0, 1, false, 0, 0}, {0, 1, true, 0, 0},  {2, 0, false, 2, 2}, {2, 0, true, 2, 2},
};

class WordListPosition : public ::testing::TestWithParam<PositionRow> {};

TEST_P(WordListPosition, NextAndPreviousLoopOrClamp) {
  const PositionRow& r = GetParam();
  EXPECT_EQ(NextPosition(r.pos, r.count, r.loop), r.next);
  EXPECT_EQ(PrevPosition(r.pos, r.count, r.loop), r.prev);
}

INSTANTIATE_TEST_SUITE_P(WordList, WordListPosition, ::testing::ValuesIn(kPositionRows),
                         [](const ::testing::TestParamInfo<PositionRow>& i) {
                           return "at" + std::to_string(i.param.pos) + "_of" + std::to_string(i.param.count) +
                                  (i.param.loop ? "_looping" : "");
                         });

TEST(WordList, NextAndPreviousLoopOrClamp) {}

TEST(WordList, UnitNumbers) {
  EXPECT_EQ(UnitNumber("Vexa_7"), 7);
  EXPECT_EQ(UnitNumber("Vexa_120"), 120);
  EXPECT_EQ(UnitNumber("Vexa_"), 0);
  EXPECT_EQ(UnitNumber("Vexa"), 0);
  EXPECT_EQ(UnitNumber("Vexa_ 12x"), 12);
}

TEST(WordList, ReviewListReadAndWritten) {
  ReviewFlags flags;
  ReadReviewList("12\r\n3\n0\n-4\n200\n94\n93\n1\n12\n  7\nabc\n", flags);
  EXPECT_EQ(FormatReviewList(flags), "1\n3\n7\n12\n93\n");
  ReviewFlags none;
  EXPECT_EQ(FormatReviewList(none), "");
  ReadReviewList("", none);
  EXPECT_TRUE(none.none());
}

struct PhoneticRow {
  const char* codes;
  const char* ipa;
};

const PhoneticRow kPhoneticRows[] = {
    {"5Apl", "ˈæpl"},
    {"WINk", "θɪŋk"},
    {"5mQTE", "ˈmʌðə"},
    {"rE5bQst", "rəˈbʌst"},
    {"5s\\:vIs", "ˈsɜːvɪs"},
    // Every code of the table, and characters that stand for themselves.
    {"579ABCEFIJ:NQRTUVWZ\\^", "ˈˌˌæɑɔəʃɪʊːŋʌɔðuʒθɛɜɡ"},
    {"(a), k-l.m/n;o'p 0", "(a), k-l.m/n;o'p 0"},
    {"", ""},
};

class PhoneticCode : public ::testing::TestWithParam<PhoneticRow> {};

TEST_P(PhoneticCode, ExamplesOfTheTable) {
  EXPECT_EQ(PhoneticToIpa(GetParam().codes), QString::fromUtf8(GetParam().ipa));
}

INSTANTIATE_TEST_SUITE_P(PhoneticCodes, PhoneticCode, ::testing::ValuesIn(kPhoneticRows),
                         [](const ::testing::TestParamInfo<PhoneticRow>& i) {
                           return CaseName(i.index, i.param.codes);
                         });

TEST(PhoneticCodes, UnknownCodesAndGbkText) {
  // A code with no entry is drawn as it is; GBK text stays readable.
  EXPECT_EQ(PhoneticToIpa("L"), QStringLiteral("L"));
  EXPECT_EQ(PhoneticToIpa(gbk("音A")), QString::fromUtf8("音æ"));
  EXPECT_TRUE(PhoneticSymbol('x').isNull());
}

struct LineWordsRow {
  const char* line;
  int words;
};

const LineWordsRow kLineWordsRows[] = {
    {"", 0},
    {"The quick brown fox", 4},
    {"  leading and trailing  ", 3},
    {"don't", 2},       // an apostrophe splits a word
    {"well-known", 2},  // so does a hyphen
    {"abc123def", 2},   // a digit ends a word
    {"1999, 2000 !!", 0},
    {"A", 1},
    {"end.Start", 2},
};

class LineWordCount : public ::testing::TestWithParam<LineWordsRow> {};

TEST_P(LineWordCount, WordsOfOneScreenLine) { EXPECT_EQ(CountLineWords(GetParam().line), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(WordCount, LineWordCount, ::testing::ValuesIn(kLineWordsRows),
                         [](const ::testing::TestParamInfo<LineWordsRow>& i) {
                           return CaseName(i.index, i.param.line);
                         });

TEST(WordCount, ChineseTextAndWordsAcrossLines) {
  EXPECT_EQ(CountLineWords(gbk("中文，没有字母")), 0);
  EXPECT_EQ(CountLineWords(gbk("中文English混合text")), 2);
  // A word broken across two lines counts twice.
  EXPECT_EQ(CountWords({"read", "ing is fun"}), 4);
}

TEST(WordCount, PageTurnPeriod) {
  EXPECT_EQ(ReadingPeriodMs(150, 60), 150000);
  EXPECT_EQ(ReadingPeriodMs(150, 300), 30000);
  EXPECT_EQ(ReadingPeriodMs(7, 90), 4666);  // 4666.67 truncated
  EXPECT_EQ(ReadingPeriodMs(0, 60), 0);
  EXPECT_EQ(PageTurnTimerMs(150, 60), 150000);
  // No letters on the screen: the shortest period of a timer.
  EXPECT_EQ(PageTurnTimerMs(0, 60), kMinTimerPeriodMs);
  EXPECT_EQ(PageTurnTimerMs(1, 100000), kMinTimerPeriodMs);
  // A rate of 0 (typed past the range check) reads no words: no page ever turns.
  EXPECT_EQ(PageTurnTimerMs(150, 0), INT_MAX);
  EXPECT_EQ(PageTurnTimerMs(0, 0), kMinTimerPeriodMs);
  EXPECT_EQ(PageTurnTimerMs(INT_MAX, 1), INT_MAX);
}
