#include "library/IndexList.h"

#include "platform/file.h"

QList<QByteArray> ReadIndexList(const QByteArray& path) {
  QList<QByteArray> entries = SplitLines(ReadWholeFile(path, CFile::modeRead));
  // A line that ends "\r\r\n" leaves a CR on the name after its line end is
  // taken off. No file name can hold a CR on the system the libraries come
  // from, so such a name would never find its files nor count as recorded
  // (its record-list line reads back without the CR): the CRs go.
  for (QByteArray& e : entries)
    while (e.endsWith('\r')) e.chop(1);
  return entries;
}
