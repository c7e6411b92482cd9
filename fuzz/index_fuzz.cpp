// Fuzz target: the index-list reader on arbitrary file content, and the
// paths every entry turns into: an entry of an outside file never leads a
// path out of the library root.
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "fuzzdir.h"
#include "platform/paths.h"

namespace {

void checkInside(const QByteArray& programPath) {
  const MappedPath m = MapPath(programPath);
  if (!m.ok()) return;
  if (m.native.startsWith('/')) std::abort();
  for (const QByteArray& part : m.native.split('/'))
    if (part == "..") {
      std::fprintf(stderr, "path leaves the root: [%s] -> [%s]\n", programPath.toHex(' ').constData(),
                   m.native.constData());
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  PutFile("list.txt", reinterpret_cast<const char*>(data), size);
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<QByteArray> entries = ReadIndexList("list.txt");
  // One entry a line: the entries and their line ends give back the file,
  // less the CRs that ended lines.
  QByteArray back;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (entries[i].contains('\n')) std::abort();
    back += entries[i];
    if (i + 1 < entries.size() || bytes.endsWith('\n')) back += '\n';
  }
  // Only a CR right before an LF is dropped.
  QByteArray expected = bytes;
  expected.replace("\r\n", "\n");
  if (back != expected) std::abort();
  for (const QByteArray& e : entries.mid(0, 8)) {
    checkInside(lesson::TextLesson("guider", e));
    checkInside(lesson::SpeedSubList(e));
    checkInside(lesson::DictationTranscript(e));
    checkInside(lesson::SavedSheet("u", e));
    checkInside(lesson::UserFolder(e));
  }
  return 0;
}
