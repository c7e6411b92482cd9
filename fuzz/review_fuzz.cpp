// Fuzz target: the vocabulary page's review-list reader ("renew.txt"). A
// unit is flagged exactly when a line reads as its number, and the list the
// page writes reads back as the same flags.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "pages/drills/WordList.h"
#include "platform/file.h"
#include "platform/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ReviewFlags flags;
  ReadReviewList(bytes, flags);
  ReviewFlags expected;
  for (const QByteArray& line : SplitLines(bytes)) {
    const int u = RtAtoi(line);
    if (u >= 1 && u <= kReviewUnits) expected.set(static_cast<size_t>(u - 1));
  }
  if (flags != expected) std::abort();
  ReviewFlags again;
  ReadReviewList(FormatReviewList(flags), again);
  if (again != flags) std::abort();
  return 0;
}
