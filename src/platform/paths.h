#pragma once
// Paths as the program composes them: GBK bytes, relative to the working
// directory (the library root), with "\" or "/" as separator and "//" the
// same as one. MapPath turns such a path into the Linux file name to open.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

enum class PathProblem { None, Empty, LeavesRoot };

// How the existing components of a path were found.
enum class PathMatch { Exact, IgnoringCase, RawBytes };

struct MappedPath {
  QByteArray native;  // the file system's bytes, relative to the working directory
  PathProblem problem = PathProblem::None;
  // The loosest match of any component: a name found only ignoring letter
  // case, or only by its raw GBK bytes (a folder copied from Windows).
  PathMatch match = PathMatch::Exact;
  bool ok() const { return problem == PathProblem::None; }
};

// Splits on either separator and drops empty components; decodes each
// component from the code page to UTF-8 (see NativeName). An existing component is found by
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

// The components of a program path, split on either separator, empty ones
// dropped. A separator byte that is the trail byte of a double-byte
// character (0x5C in 淺, 禱, 籠...) belongs to the name, as the platform's
// multi-byte path functions read it.
QList<QByteArray> SplitProgramPath(const QByteArray& programPath);

// Whether a program string holds a path separator of its own ("\" or "/"
// as a character, not as a trail byte).
bool HasPathSeparator(const QByteArray& text);

// The Linux file name of one component: its characters in UTF-8, exactly as
// the code page decodes them. Half a double-byte character (a lead byte with
// no trail byte) cannot be decoded; each such byte b becomes the two bytes
// 0xFF b, which no UTF-8 text holds, so that names differing only there map
// to different files and the name can be read back (ProgramName).
QByteArray NativeName(const QByteArray& component);
// The program's bytes of a Linux file name made by NativeName. A name with
// no such escape and valid UTF-8 is encoded into the code page.
QByteArray ProgramName(const QByteArray& nativeName);

// The text of a program path for messages (decoded from the code page).
QString PathForDisplay(const QByteArray& programPath);
