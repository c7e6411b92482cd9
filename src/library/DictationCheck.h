#pragma once
// Checks a typed dictation against its transcript word by word: which
// transcript words were heard right, which were missed or misspelled (and how
// they were typed), which typed words are extra, and the figures a teacher
// compares (accuracy, word error rate). The dictation page, the command-line
// tool and the study history all take their marking and figures from here, so
// that the same texts give the same figures everywhere.
//
// The rules:
// - A word is a maximal run of ASCII letters and digits; an apostrophe (' or
//   ’) between two letters stays in the word ("don't", "it’s"); a hyphen
//   splits. Every CJK character (U+3400-U+9FFF, U+F900-U+FAFF) is a word of
//   its own. Everything else separates words and is ignored.
// - Words compare ignoring letter case, with ’ equal to '.
// - When the typed text holds no CJK character, the transcript's CJK words are
//   left out (a transcript with a Chinese translation under each line still
//   checks an English dictation fairly).
// - correct = the longest common subsequence of the two word sequences;
//   missing = transcript words not in it; extra = typed words not in it;
//   word error rate = word-level edit distance / transcript words;
//   accuracy = correct / transcript words (both 0 without transcript words).
// - Between two matched words, a missing word and an extra typed word of
//   similar spelling (character edit distance at most a third of the longer
//   word, rounded up) show as one misspelled word: in order, each missing word
//   takes the first similar extra word after the last one taken. This changes
//   how they are shown, never the counts.
#include <QByteArray>
#include <QString>
#include <vector>

namespace dictation {

struct Word {
  int start = 0;  // offset in the text, in UTF-16 units
  int length = 0;
  bool cjk = false;
  QString key;  // what is compared: lower case, ’ as '
};

// The words of text, in order.
std::vector<Word> Words(const QString& text);

enum class Mark : unsigned char { Correct, Missing, Misspelled, Extra };

struct Figures {
  int words = 0;  // transcript words counted
  int correct = 0;
  int missing = 0;  // misspelled words included
  int extra = 0;    // their typed forms included
  int misspelled = 0;
  int edits = 0;  // word-level edit distance
  double wer = 0;
  double accuracy = 0;
};

struct Result {
  std::vector<Word> transcript;  // the words counted
  std::vector<Word> typed;
  std::vector<Mark> transcriptMarks;   // Correct, Missing or Misspelled
  std::vector<int> transcriptPartner;  // the typed word of a Correct or Misspelled one; -1
  std::vector<Mark> typedMarks;        // Correct, Extra or Misspelled
  std::vector<int> typedPartner;       // the transcript word of a Correct or Misspelled one; -1
  // Where an extra typed word shows among the transcript words: after the
  // transcript word of this index (-1: before the first).
  std::vector<int> typedAfter;
  bool transcriptHadWords = false;  // before CJK words were left out
  Figures figures;
};

Result Compare(const QString& transcript, const QString& typed);

// Character-level edit distance (substitution, insertion, deletion each 1).
int EditDistance(const QString& a, const QString& b);
// The misspelling rule: distance at most ceil(longer / 3).
bool SimilarSpelling(const QString& a, const QString& b);

// The transcript as plain text with the marks written in: [-missed-],
// [~word→typed~] and {+extra+}; correct words as they stand.
QString MarkedText(const QString& transcript, const QString& typed, const Result& r);
// One line of figures: accuracy, word error rate and the counts; or, when
// the transcript has no word to check, why not.
QString Summary(const Result& r);
// The figures as one JSON object: words, correct, missing, extra,
// misspelled, wer, accuracy (null for wer and accuracy without words).
QByteArray Json(const Figures& f);

}  // namespace dictation
