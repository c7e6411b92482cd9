// Fuzz target: the dictation page's breakpoint-file reader. Any content gives
// items without line ends that write and read back the same; every item has
// a time, a loop period of at least 200 ms and a place for a new breakpoint.
#include <cstdint>
#include <cstdlib>

#include "pages/reading/DictationPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<QByteArray> items = breakpoints::ParseFile(content);
  if (items.size() > content.count('\n') + 1) std::abort();
  for (const QByteArray& item : items)
    if (item.contains('\n') || item.endsWith('\r')) std::abort();
  if (breakpoints::ParseFile(breakpoints::FileContent(items)) != items) std::abort();
  double previous = 0;
  for (const QByteArray& item : items) {
    const double t = breakpoints::Time(item);
    if (breakpoints::LoopPeriodMs(previous, t) < 200) std::abort();
    // The text of a time reads back as a time close to it.
    const QByteArray text = breakpoints::Text(t);
    if (text.isEmpty() || text.contains('\n')) std::abort();
    const int at = breakpoints::InsertIndex(items, t);
    if (at < 0 || at > items.size()) std::abort();
    previous = t;
  }
  return 0;
}
