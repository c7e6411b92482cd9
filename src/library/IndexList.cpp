#include "library/IndexList.h"

#include "platform/file.h"

QList<QByteArray> ReadIndexList(const QByteArray& path) { return SplitLines(ReadWholeFile(path, CFile::modeRead)); }
