// libFuzzer target: the breakpoint-file reader. Any file content gives items
// without line ends, and writing those items and reading them back gives the
// same items in the same order. Each item's time and the loop period from it
// are computed without fault.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I src \
//     $(pkg-config --cflags Qt6Core Qt6Widgets) tests/reading/dictation_breakpoints_fuzz.cpp \
//     src/platform/{file,numbers,paths,codepage,msgbox}.cpp $(pkg-config --libs Qt6Core Qt6Widgets)
#include <cstdint>
#include <cstdlib>

#include "pages/reading/DictationPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<QByteArray> items = breakpoints::ParseFile(content);
  for (const QByteArray& item : items)
    if (item.contains('\n')) std::abort();
  if (breakpoints::ParseFile(breakpoints::FileContent(items)) != items) std::abort();
  double previous = 0;
  for (const QByteArray& item : items) {
    const double t = breakpoints::Time(item);
    const int period = breakpoints::LoopPeriodMs(previous, t);
    if (period < 200) std::abort();
    (void)breakpoints::Text(t);
    previous = t;
  }
  (void)breakpoints::InsertIndex(items, 3.5);
  return 0;
}
