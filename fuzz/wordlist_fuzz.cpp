// Fuzz target: the word-list reader, the card order and the review list on
// arbitrary file content.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "pages/drills/PhoneticCodes.h"
#include "pages/drills/WordList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const WordList list = ParseWordList(bytes);
  // Every word begins on a line of the file: a count beyond the file costs nothing.
  const qsizetype lines = bytes.count('\n') + 1;
  if (list.count() > lines) std::abort();
  for (const WordEntry& w : list.words) {
    if (static_cast<qsizetype>(w.related.size()) > lines) std::abort();
    PhoneticToIpa(w.phonetic);
    for (const RelatedEntry& r : w.related) PhoneticToIpa(r.phonetic);
  }
  // The card order is a permutation of the words.
  unsigned seed = size ? data[0] : 0;
  const std::vector<int> order =
      ShuffleOrder(list.count(), [&seed] { return int((seed = seed * 1103515245u + 12345u) >> 1); });
  std::vector<bool> seen(order.size());
  for (int i : order) {
    if (i < 0 || i >= list.count() || seen[static_cast<size_t>(i)]) std::abort();
    seen[static_cast<size_t>(i)] = true;
  }
  for (int pos = 0; pos < list.count() && pos < 4; ++pos)
    for (bool loop : {false, true}) {
      const int n = NextPosition(pos, list.count(), loop), p = PrevPosition(pos, list.count(), loop);
      if (n < 0 || n >= list.count() || p < 0 || p >= list.count()) std::abort();
    }
  // The same bytes as a review list: what is written reads back the same.
  ReviewFlags flags;
  ReadReviewList(bytes, flags);
  ReviewFlags again;
  ReadReviewList(FormatReviewList(flags), again);
  if (again != flags) std::abort();
  return 0;
}
