#include "pages/reading/RecordList.h"

#include "platform/file.h"

namespace {

// The list's content; a missing list is created empty (an existing one is
// left as it is).
QByteArray ReadList(const QByteArray& listPath) {
  return ReadWholeFile(listPath, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate);
}

bool HasLine(const QByteArray& content, const QByteArray& name) {
  LineReader reader(content);
  QByteArray line;
  while (reader.ReadLine(line))
    if (line == name) return true;
  return false;
}

}  // namespace

void RecordLesson(const QByteArray& listPath, const QByteArray& name) {
  // Held across the read and the rewrite, so that a second program's record
  // made in between is read before this one writes.
  FileLock lock(listPath);
  const QByteArray content = ReadList(listPath);
  if (HasLine(content, name)) return;
  // A last line without its line end (a list edited by hand) gets one first:
  // run together, the two names would both stop counting as recorded, and
  // the next leave of the earlier lesson would save an empty sheet over its work.
  const QByteArray end = (!content.isEmpty() && !content.endsWith('\n')) ? QByteArray("\n") : QByteArray();
  SaveFileAtomic(listPath, content + end + name + '\n');
}

bool IsRecorded(const QByteArray& listPath, const QByteArray& name) {
  return HasLine(ReadList(listPath), name);
}
