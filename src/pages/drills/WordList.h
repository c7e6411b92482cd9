#pragma once
// Word-list units ("words\Vexa_<n>.zk"), the card order and the review list:
// the computations of the vocabulary page, with no widget in them.
#include <QByteArray>
#include <bitset>
#include <functional>
#include <vector>

struct RelatedEntry {
  QByteArray text1;     // left column
  QByteArray phonetic;  // middle column, phonetic-font codes
  QByteArray text2;     // right column
};

struct WordEntry {
  QByteArray headword;
  QByteArray phonetic;  // phonetic-font codes
  QByteArray detail1;
  QByteArray detail2;
  QByteArray detail3;
  std::vector<RelatedEntry> related;
};

struct WordList {
  std::vector<WordEntry> words;
  int count() const { return static_cast<int>(words.size()); }
  bool empty() const { return words.empty(); }
};

// Reads the content of a word-list file: a word count, then per word five
// lines, a related-entry count and three lines per related entry. Counts are
// read as atoi reads them; a negative count is 0. A file that ends early
// leaves the rest of the word it ends in empty. Entries that would start
// after the end of the file are not made, so a count larger than the file
// holds costs nothing: the list holds the words (and each word the related
// entries) that begin within the file.
WordList ParseWordList(const QByteArray& data);

// The shuffled card order: order[i] = i, then for j = 0 .. count-1 swap
// order[j] with order[rnd() % count]. rnd is the runtime's rand().
std::vector<int> ShuffleOrder(int count, const std::function<int()>& rnd);

// Moving through count cards: with loop the position wraps around, without
// it it stays within 0 .. count-1. count 0 leaves the position as it is.
int NextPosition(int pos, int count, bool loop);
int PrevPosition(int pos, int count, bool loop);

// The unit number of a unit entry ("Vexa_12" is 12): the text after its
// first 5 bytes, read as atoi reads it.
int UnitNumber(const QByteArray& entryText);

// Review flags of units 1 to 93 (index u - 1).
constexpr int kReviewUnits = 93;
using ReviewFlags = std::bitset<kReviewUnits>;

// Sets the flag of every unit number in a review list (one per line, read
// with atoi); numbers outside 1 .. 93 are ignored.
void ReadReviewList(const QByteArray& data, ReviewFlags& flags);
// The review list of the flags: the numbers in ascending order, one per
// line, each ended by one LF.
QByteArray FormatReviewList(const ReviewFlags& flags);
