#pragma once
// Paths as the program composes them: GBK bytes, relative to the working
// directory (the library root), with "\" or "/" as separator and "//" the
// same as one. MapPath turns such a path into the Linux file name to open.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

enum class PathProblem { None, Empty, LeavesRoot };

struct MappedPath {
  QByteArray native;        // the file system's bytes, relative to the working directory
  PathProblem problem = PathProblem::None;
  bool ok() const { return problem == PathProblem::None; }
};

// Splits on either separator and drops empty components; decodes each
// component from the code page to UTF-8. An existing component is found by
// its exact name, then by a name equal ignoring letter case, then by a name
// whose raw bytes equal the GBK bytes (folders copied from Windows). Missing
// components keep their composed (UTF-8) name, so new files are created under it.
// A path that would lead out of the library root (a leading separator, a
// drive letter, a ".." component) is refused with LeavesRoot.
MappedPath MapPath(const QByteArray& programPath);

// The components of a program path, split on either separator, empty ones dropped.
QList<QByteArray> SplitProgramPath(const QByteArray& programPath);

// The text of a program path for messages (decoded from the code page).
QString PathForDisplay(const QByteArray& programPath);
