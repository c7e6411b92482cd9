// Fuzz target: a record list of arbitrary content, asked for and added to.
// The first byte splits the rest into the list's content and a lesson name.
// A recorded name is found; recording keeps every line there was and adds
// the name only when no line equals it.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "fuzzdir.h"
#include "pages/reading/RecordList.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  if (size < 1) return 0;
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  const size_t cut = std::min<size_t>(data[0], size - 1);
  PutFile("listen.tst", rest, cut);
  const QByteArray content(rest, static_cast<qsizetype>(cut));
  QByteArray name(rest + cut, static_cast<qsizetype>(size - 1 - cut));
  name.replace('\n', ' ');  // an index-list entry never holds a line end
  const QList<QByteArray> lines = SplitLines(content);
  const bool had = lines.contains(name);
  if (IsRecorded("listen.tst", name) != had) std::abort();
  RecordLesson("listen.tst", name);
  const QByteArray after = ReadWholeFile("listen.tst");
  if (had) {
    if (after != content) std::abort();
  } else {
    if (after != content + name + '\n') std::abort();
    // A name ending in CR reads back without it; otherwise it is found now,
    // unless it ran onto an unterminated last line.
    const bool runOn = !content.isEmpty() && !content.endsWith('\n');
    if (!runOn && !name.endsWith('\r') && !IsRecorded("listen.tst", name)) std::abort();
  }
  return 0;
}
