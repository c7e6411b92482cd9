// The dictation check: the word rules, the figures on a table of cases, the
// misspelling display, and the fast comparisons against a plain dynamic
// program on random word sequences.
#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "library/DictationCheck.h"
#include "testutil.h"

namespace {

using dictation::Mark;

// Drops the position, length and cjk flag of each word and keeps its key, so a row of the table
// can be compared as a plain list of strings.
QStringList Keys(const QString& text) {
  QStringList keys;
  for (const dictation::Word& w : dictation::Words(text)) keys << w.key;
  return keys;
}

struct WordsRow {
  const char16_t* text;
  QStringList keys;
};

// An apostrophe stays only with a letter on both sides: "'tis" loses its leading one, and in
// "don''t" neither of the two qualifies, so the word splits. The row of bare code points tests the
// edges of the Chinese ranges: U+3400, U+9FFF, U+F900 and U+FAFF each make a word of their own,
// while their outside neighbours U+33FF, U+A000 and U+FB00 only separate.
const WordsRow kWordsRows[] = {
    {u"", {}},
    {u"Don't", {"don't"}},
    {u"it\u2019s", {"it's"}},  // ’ is '
    {u"the students\u2019 books", {"the", "students", "books"}},
    {u"'tis", {"tis"}},
    {u"rock'n'roll", {"rock'n'roll"}},
    {u"don''t", {"don", "t"}},
    {u"90's", {"90", "s"}},  // an apostrophe between two letters only
    {u"well-known", {"well", "known"}},
    {u"ABC123def", {"abc123def"}},
    {u"line one\r\nline\ttwo", {"line", "one", "line", "two"}},
    {u"caf\u00e9 na\u00efve", {"caf", "na", "ve"}},  // letters beyond ASCII separate
    {u"\uff21\uff22", {}},                           // fullwidth letters too
    {u"听写ok", {"听", "写", "ok"}},
    {u"\u3400\u33ff\u9fff\ua000\uf900\ufaff\ufb00",
     {QString::fromUtf16(u"\u3400"), QString::fromUtf16(u"\u9fff"), QString::fromUtf16(u"\uf900"),
      QString::fromUtf16(u"\ufaff")}},
    {u"，。！“”", {}},
};

class DictationWordsRule : public ::testing::TestWithParam<WordsRow> {};

TEST_P(DictationWordsRule, Keys) { EXPECT_EQ(Keys(QString::fromUtf16(GetParam().text)), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(DictationWords, DictationWordsRule, ::testing::ValuesIn(kWordsRows),
                         [](const ::testing::TestParamInfo<WordsRow>& i) {
                           // GoogleTest needs unique instance names, and some of these texts are
                           // empty or pure punctuation, so the row index goes in along with the
                           // text.
                           return CaseName(i.index, QString::fromUtf16(i.param.text).toStdString());
                         });

// Positions count UTF-16 units of the text as given, not of the key: "Hi" takes 0 and 1, the comma
// and space 2 and 3, so "it’s" starts at 4, and its curly apostrophe counts in the length of 4.
TEST(DictationWords, PositionsAndLengths) {
  const auto words = dictation::Words(QStringLiteral("Hi, it’s 听"));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].start, 0);
  EXPECT_EQ(words[0].length, 2);
  EXPECT_EQ(words[1].start, 4);
  EXPECT_EQ(words[1].length, 4);
  EXPECT_FALSE(words[1].cjk);
  EXPECT_EQ(words[2].start, 9);
  EXPECT_TRUE(words[2].cjk);
}

struct CompareRow {
  const char* name;
  const char* transcript;
  const char* typed;
  // In each row words = correct + missing. A misspelled word is also counted once in missing and
  // once in extra, but costs a single edit as a substitution: "cant" for "can't" gives 1, 1, 1 and
  // 1.
  int words, correct, missing, extra, misspelled, edits;
};

// Chinese characters of the transcript count only if the typed text has some too, so "早上好" against
// English leaves 0 words. A pair is a misspelling up to a third of the length, rounded up: for
// four letters the limit is 2, so "bxxd" (distance 2) passes for "bird" and "xxxd" (distance 3)
// does not.
const CompareRow kCompareRows[] = {
    {"empty typed text", "The cat sat.", "", 3, 0, 3, 0, 0, 3},
    {"empty transcript", "", "hello there", 0, 0, 0, 2, 0, 2},
    {"both empty", "", "", 0, 0, 0, 0, 0, 0},
    {"identical", "It’s a well-known fact.", "It’s a well-known fact.", 5, 5, 0, 0, 0, 0},
    {"reordered", "one two three four", "four three two one", 4, 1, 3, 3, 0, 4},
    {"missing sentence", "I like tea. She likes coffee. We like milk.", "I like tea. We like milk.", 9, 6, 3,
     0, 0, 3},
    {"case and punctuation only", "Hello, World! How are you?", "hello world how are you", 5, 5, 0, 0, 0, 0},
    {"contractions", "Don’t worry, it's the students’ book.", "don't worry it’s the students book", 6, 6, 0,
     0, 0, 0},
    {"contraction without apostrophe", "I can't go", "I cant go", 3, 2, 1, 1, 1, 1},
    {"hyphens split", "a well-known twenty-one", "a well known twenty one", 5, 5, 0, 0, 0, 0},
    {"hyphenated word run together", "well-known", "wellknown", 2, 0, 2, 1, 0, 2},
    {"Chinese left out of an English dictation", "Good morning.\n早上好。", "good morning", 2, 2, 0, 0, 0, 0},
    {"Chinese kept when typed", "Good morning.\n早上好。", "good morning 早上好", 5, 5, 0, 0, 0, 0},
    {"a Chinese character missed", "Good morning.\n早上好。", "good morning 早上", 5, 4, 1, 0, 0, 1},
    {"a wrong Chinese character", "我是学生", "我是学声", 4, 3, 1, 1, 1, 1},
    {"Chinese transcript, English typed", "早上好", "good morning", 0, 0, 0, 2, 0, 2},
    {"misspellings", "The government announced a new policy", "the goverment anounced a new pollicy", 6, 3, 3,
     3, 3, 3},
    {"a misspelling beside a missed word", "I went to the big old house", "I went to the bg house", 7, 5, 2,
     1, 1, 2},
    {"a wrong word is not a misspelling", "cat", "dog", 1, 0, 1, 1, 0, 1},
    {"distance within a third, rounded up", "bird", "bxxd", 1, 0, 1, 1, 1, 1},
    {"distance beyond a third", "bird", "xxxd", 1, 0, 1, 1, 0, 1},
    {"an extra word", "the cat sat", "the fat cat sat", 3, 3, 0, 1, 0, 1},
    {"repeated words", "the the the", "the", 3, 1, 2, 0, 0, 2},
};

class DictationCheckCase : public ::testing::TestWithParam<CompareRow> {};

TEST_P(DictationCheckCase, Figures) {
  const CompareRow& r = GetParam();
  const auto c = dictation::Compare(QString::fromUtf8(r.transcript), QString::fromUtf8(r.typed));
  const auto& f = c.figures;
  EXPECT_EQ(f.words, r.words);
  EXPECT_EQ(f.correct, r.correct);
  EXPECT_EQ(f.missing, r.missing);
  EXPECT_EQ(f.extra, r.extra);
  EXPECT_EQ(f.misspelled, r.misspelled);
  EXPECT_EQ(f.edits, r.edits);
  // Both ratios divide by the transcript's words. With none to divide by, the figures hold 0.0,
  // while the JSON writes null.
  EXPECT_DOUBLE_EQ(f.accuracy, r.words ? double(r.correct) / r.words : 0.0);
  EXPECT_DOUBLE_EQ(f.wer, r.words ? double(r.edits) / r.words : 0.0);
}

INSTANTIATE_TEST_SUITE_P(DictationCheck, DictationCheckCase, ::testing::ValuesIn(kCompareRows),
                         [](const ::testing::TestParamInfo<CompareRow>& i) {
                           return CaseName(i.index, i.param.name);
                         });

TEST(DictationCheck, MarksAndTheMarkedText) {
  const QString transcript = QStringLiteral("The cat sat on the mat.");
  const QString typed = QStringLiteral("the cat sit on mat please");
  const auto c = dictation::Compare(transcript, typed);
  // The longest common run of words is "the cat on mat". Between "cat" and "on" stand "sat" and
  // "sit", one edit apart, so they pair as misspelled; the second "the" has no typed word in its
  // gap and is missing.
  EXPECT_EQ(c.transcriptMarks, (std::vector<Mark>{Mark::Correct, Mark::Correct, Mark::Misspelled,
                                                  Mark::Correct, Mark::Missing, Mark::Correct}));
  EXPECT_EQ(c.typedMarks, (std::vector<Mark>{Mark::Correct, Mark::Correct, Mark::Misspelled, Mark::Correct,
                                             Mark::Correct, Mark::Extra}));
  // Partners are indexes into the other text, and misspelled pairs have them as well as correct
  // ones. An extra word has its place in typedAfter instead: "please" follows transcript word 5,
  // "mat".
  EXPECT_EQ(c.transcriptPartner[2], 2);
  EXPECT_EQ(c.typedPartner[4], 5);
  EXPECT_EQ(c.typedAfter[5], 5);
  // The marked text is built on the transcript, so its capitals and punctuation stay, and the
  // extra word goes in before the full stop.
  EXPECT_EQ(dictation::MarkedText(transcript, typed, c),
            QStringLiteral("The cat [~sat→sit~] on [-the-] mat {+please+}."));
  // Extra words before the first transcript word, and an empty typed text.
  const auto d = dictation::Compare(QStringLiteral("Yes."), QStringLiteral("oh yes"));
  EXPECT_EQ(dictation::MarkedText(QStringLiteral("Yes."), QStringLiteral("oh yes"), d),
            QStringLiteral("{+oh+} Yes."));
  const auto e = dictation::Compare(QStringLiteral("No, thanks."), QString());
  EXPECT_EQ(dictation::MarkedText(QStringLiteral("No, thanks."), QString(), e),
            QStringLiteral("[-No-], [-thanks-]."));
}

TEST(DictationCheck, MisspellingsPairInOrderWithinTheirGap) {
  // "recieve" pairs with "receive"; "the" has nothing similar left.
  const auto c =
      dictation::Compare(QStringLiteral("we receive the letters"), QStringLiteral("we recieve letters"));
  EXPECT_EQ(c.transcriptMarks,
            (std::vector<Mark>{Mark::Correct, Mark::Misspelled, Mark::Missing, Mark::Correct}));
  EXPECT_EQ(c.figures.misspelled, 1);
  // Words are paired only between the same two matched words.
  const auto d = dictation::Compare(QStringLiteral("house is big"), QStringLiteral("is hous big"));
  // "house" stands before the matched "is" and "hous" after it, so they lie in different gaps and
  // stay missing and extra, close as they are.
  EXPECT_EQ(d.figures.correct, 2);
  EXPECT_EQ(d.figures.misspelled, 0);
  // A third of one letter rounds up to 1, so any two single letters are similar. Two letters also
  // allow just 1, and "ab" to "xy" needs 2.
  EXPECT_TRUE(dictation::SimilarSpelling(QStringLiteral("a"), QStringLiteral("i")));
  EXPECT_FALSE(dictation::SimilarSpelling(QStringLiteral("ab"), QStringLiteral("xy")));
  EXPECT_EQ(dictation::EditDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
}

TEST(DictationCheck, SummaryAndJson) {
  const auto c = dictation::Compare(QStringLiteral("The cat sat on the mat."),
                                    QStringLiteral("the cat sit on mat please"));
  // Three edits (sat to sit, "the" dropped, "please" added) over 6 words give 0.5. The text is
  // compared byte for byte, so key order, spacing and the digits of 4/6 are all fixed here.
  EXPECT_EQ(dictation::Json(c.figures),
            QByteArray("{\"words\": 6, \"correct\": 4, \"missing\": 2, \"extra\": 2, \"misspelled\": 1, "
                       "\"wer\": 0.5, \"accuracy\": 0.6666666666666666}"));
  EXPECT_EQ(dictation::Summary(c),
            QStringLiteral("正确率 66.7%，词错误率 50.0%：原文 6 词，听对 4，漏听 2（其中拼错 1），多写 2"));
  // Two different causes leave 0 words to check, and each has its own message: a transcript
  // without any word, and a Chinese transcript against a typed text without Chinese.
  EXPECT_EQ(dictation::Summary(dictation::Compare(QStringLiteral(" ，。"), QStringLiteral("x"))),
            QStringLiteral("原文是空的，没有可以检查的词。"));
  EXPECT_EQ(dictation::Summary(dictation::Compare(QStringLiteral("早上好"), QStringLiteral("good morning"))),
            QStringLiteral("原文只有汉字而听写里没有汉字，没有可以检查的词。"));
  EXPECT_EQ(dictation::Json(dictation::Compare(QString(), QStringLiteral("x")).figures),
            QByteArray("{\"words\": 0, \"correct\": 0, \"missing\": 0, \"extra\": 1, \"misspelled\": 0, "
                       "\"wer\": null, \"accuracy\": null}"));
}

// The plain dynamic programs the bit-parallel ones must agree with.
int NaiveLcs(const QStringList& a, const QStringList& b) {
  // Cell [i][j] is the answer for the first i words of a and the first j of b; row and column 0
  // stand for an empty prefix and stay 0.
  std::vector<std::vector<int>> l(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (int i = 1; i <= a.size(); ++i)
    for (int j = 1; j <= b.size(); ++j)
      l[i][j] = a[i - 1] == b[j - 1] ? l[i - 1][j - 1] + 1 : std::max(l[i - 1][j], l[i][j - 1]);
  return l[a.size()][b.size()];
}
int NaiveEdits(const QStringList& a, const QStringList& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  // The borders are the cost against an empty text: i deletions or j insertions.
  for (int i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (int j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (int i = 1; i <= a.size(); ++i)
    for (int j = 1; j <= b.size(); ++j)
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
  return d[a.size()][b.size()];
}

TEST(DictationCheck, AgreesWithThePlainDynamicProgramOnRandomTexts) {
  // The fixed seed repeats the same rounds on each run, so a failure can be reproduced.
  std::mt19937 rng(12);
  const QStringList vocabulary{"a", "to", "the", "cat", "sat", "mat", "on", "dog"};
  for (int round = 0; round < 400; ++round) {
    // Gives 2 to 8 different words, never more than the vocabulary's 8. Small alphabets repeat
    // words often, which makes many equally long alignments.
    const int alphabet = 2 + int(rng() % 7);
    auto randomWords = [&](int n) {
      QStringList w;
      for (int k = 0; k < n; ++k) w << vocabulary[int(rng() % alphabet)];
      return w;
    };
    // Lengths around the 64-word blocks.
    const int n = int(rng() % 200), m = int(rng() % 200);
    QStringList a = randomWords(n), b = randomWords(m);
    if (round % 3 == 0) {  // a typed text close to the transcript
      b = a;
      // Removes about a tenth of the words and at least one; the check for an empty list also
      // keeps the modulo from dividing by zero when n is 0.
      for (int k = 0; k < n / 10 + 1 && !b.isEmpty(); ++k) b.removeAt(int(rng() % b.size()));
      // The + 1 allows insertion at the end and keeps the modulo valid for an empty list.
      for (int k = 0; k < 3; ++k) b.insert(int(rng() % (b.size() + 1)), vocabulary[int(rng() % alphabet)]);
    }
    SCOPED_TRACE(a.join(' ').toStdString() + " | " + b.join(' ').toStdString());
    // The vocabulary is lowercase ASCII joined by spaces, so splitting gives back the same words
    // and the naive results on a and b are comparable.
    const auto c = dictation::Compare(a.join(' '), b.join(' '));
    ASSERT_EQ(c.figures.correct, NaiveLcs(a, b));
    ASSERT_EQ(c.figures.edits, NaiveEdits(a, b));
    // The marking is a common subsequence of that length.
    int lastT = -1, lastY = -1, matched = 0;
    for (int t = 0; t < int(c.transcript.size()); ++t) {
      // Misspelled words have partners too, but their keys differ, so only the correct ones are
      // followed here.
      if (c.transcriptMarks[t] != Mark::Correct) continue;
      const int y = c.transcriptPartner[t];
      // Strictly rising partners prove that no typed word is used twice and no two matches cross.
      ASSERT_GT(y, lastY);
      ASSERT_GT(t, lastT);
      ASSERT_EQ(c.transcript[t].key, c.typed[y].key);
      ASSERT_EQ(c.typedPartner[y], t);
      lastT = t;
      lastY = y;
      ++matched;
    }
    // Together with the comparison to the naive length above, this shows the marked words form a
    // longest common subsequence, not just a valid shorter one.
    ASSERT_EQ(matched, c.figures.correct);
  }
}

}  // namespace
