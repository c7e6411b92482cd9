/*
 * Counts words in lines of text and converts between word counts, reading rates and times, keeping
 * the results within what an int timer period can hold.
 */
#include "pages/drills/WordCount.h"

#include <climits>
#include <cmath>

namespace {
bool IsLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
}  // namespace

int CountLineWords(const QByteArray& line) {
  int count = 0;
  bool inWord = false;
  for (char c : line) {
    const bool letter = IsLetter(static_cast<unsigned char>(c));
    // Only the step from non-letter to letter counts, so "don't 2x" gives 3: don, t and x.
    if (!inWord && letter) ++count;
    inWord = letter;
  }
  return count;
}

int CountWords(const QList<QByteArray>& lines) {
  int count = 0;
  for (const QByteArray& l : lines) count += CountLineWords(l);
  return count;
}

int ReadingPeriodMs(int words, int rate) {
  const double ms = static_cast<double>(words) / rate * 60000.0;
  // Zero words at rate 0 is 0/0, which is NaN.
  if (std::isnan(ms)) return 0;
  // Bounded first, because casting a double outside int's range is undefined.
  if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (ms <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(ms);  // truncation toward zero
}

int PageTurnTimerMs(int words, int rate) {
  if (words <= 0) return kMinTimerPeriodMs;
  if (rate <= 0) return INT_MAX;
  // 300 words at 150 give 120000 ms.
  const int ms = ReadingPeriodMs(words, rate);
  return ms < kMinTimerPeriodMs ? kMinTimerPeriodMs : ms;
}

int ReachedRate(int words, qint64 milliseconds) {
  if (milliseconds <= 0 || words <= 0) return 0;
  return static_cast<int>(std::lround(double(words) * 60000.0 / double(milliseconds)));
}
