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
// MapPath reads through the work folder (below); MapPathUnder maps below
// any folder, base "" being the working directory.
MappedPath MapPath(const QByteArray& programPath);
MappedPath MapPathUnder(const QByteArray& base, const QByteArray& programPath);

// The work folder of a library that cannot be written: everything the program
// writes goes there instead of into the library, by the same path rules.
//   MapPathForWriting  the file to create, write or replace: below the work
//                      folder when one is set, else MapPath. A folder on the
//                      way that exists in the library is made in the work
//                      folder, so that a user folder kept from before can be
//                      written to.
//   MapPath            the file to read: for a path of the user area (the
//                      user file and the user folders, as isUserPath says)
//                      the work folder's copy when it exists; for the
//                      library's own files the library's when it exists; else
//                      the other one, else the library's name.
// An empty folder (the default) writes into the library, as always.
using UserPathTest = bool (*)(const QByteArray& programPath);
void SetWorkFolder(const QByteArray& nativeFolder, UserPathTest isUserPath);
const QByteArray& WorkFolder();
MappedPath MapPathForWriting(const QByteArray& programPath);

// The components of a program path, split on either separator, empty ones dropped.
QList<QByteArray> SplitProgramPath(const QByteArray& programPath);

// The text of a program path for messages (decoded from the code page).
QString PathForDisplay(const QByteArray& programPath);
