/*
 * Parses word-list files, orders and steps through cards, and converts review lists to and from
 * flags. The functions keep no state between calls.
 */
#include "pages/drills/WordList.h"

#include <numeric>

#include "platform/file.h"
#include "platform/numbers.h"

namespace {

// Lines of the file with "the end of the file reads as an empty line".
class FieldReader {
 public:
  explicit FieldReader(const QByteArray& data) : m_lines(SplitLines(data)) {}
  // Past the end this returns an empty line without advancing, so a cut-off word still gets all
  // its fields.
  QByteArray next() { return exhausted() ? QByteArray() : m_lines[m_next++]; }
  int count() {
    const int n = RtAtoi(next());
    return n < 0 ? 0 : n;
  }
  // True when no line is left to read.
  bool exhausted() const { return m_next >= m_lines.size(); }

 private:
  QList<QByteArray> m_lines;
  qsizetype m_next = 0;
};

}  // namespace

WordList ParseWordList(const QByteArray& data) {
  WordList list;
  FieldReader in(data);
  const int n = in.count();
  // The list grows one word at a time and stops where the file does, so a
  // huge count never sizes an allocation.
  for (int i = 0; i < n && !in.exhausted(); ++i) {
    WordEntry w;
    w.headword = in.next();
    w.phonetic = in.next();
    w.detail1 = in.next();
    w.detail2 = in.next();
    w.detail3 = in.next();
    const int k = in.count();
    for (int j = 0; j < k && !in.exhausted(); ++j) {
      RelatedEntry r;
      r.text1 = in.next();
      r.phonetic = in.next();
      r.text2 = in.next();
      w.related.push_back(std::move(r));
    }
    list.words.push_back(std::move(w));
  }
  return list;
}

// With count 3 and rnd giving 2, 0, 1, the order goes {0,1,2}, {2,1,0}, {1,2,0}, {1,0,2}. rnd must
// not return a negative number, since r is used as an index.
std::vector<int> ShuffleOrder(int count, const std::function<int()>& rnd) {
  if (count <= 0) return {};
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  for (int j = 0; j < count; ++j) {
    const int r = rnd() % count;
    std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(r)]);
  }
  return order;
}

int NextPosition(int pos, int count, bool loop) {
  if (count <= 0) return pos;
  // Position 4 of 5 wraps to 0. Adding count again keeps a negative remainder in range: -3 gives
  // -2, then 3.
  if (loop) return ((pos + 1) % count + count) % count;
  return pos + 1 > count - 1 ? count - 1 : pos + 1;
}

int PrevPosition(int pos, int count, bool loop) {
  if (count <= 0) return pos;
  // Position 0 of 5 wraps to 4.
  if (loop) return ((count + pos - 1) % count + count) % count;
  return pos - 1 < 0 ? 0 : pos - 1;
}

int UnitNumber(const QByteArray& entryText) { return RtAtoi(entryText.mid(5)); }

// Flags already set stay set, so callers can merge a list into existing flags; duplicates change
// nothing.
void ReadReviewList(const QByteArray& data, ReviewFlags& flags) {
  LineReader reader(data);
  QByteArray line;
  while (reader.ReadLine(line)) {
    const int u = RtAtoi(line);
    if (u >= 1 && u <= kReviewUnits) flags.set(static_cast<size_t>(u - 1));
  }
}

// ReadReviewList restores the same flags from this text.
QByteArray FormatReviewList(const ReviewFlags& flags) {
  QByteArray out;
  for (int u = 1; u <= kReviewUnits; ++u)
    if (flags.test(static_cast<size_t>(u - 1))) out += QByteArray::number(u) + '\n';
  return out;
}
