// The work folder of a library that cannot be written (platform/paths.h).
#include <cerrno>
#include <sys/stat.h>

#include "platform/paths.h"

namespace {

struct WorkFolderState {
  // Empty means no work folder is set, and both mapping functions then use the library alone.
  QByteArray folder;
  UserPathTest isUserPath = nullptr;
};

WorkFolderState& state() {
  static WorkFolderState s;
  return s;
}

bool exists(const QByteArray& native) {
  struct stat st;
  return ::stat(native.constData(), &st) == 0;
}

bool isDir(const QByteArray& native) {
  struct stat st;
  return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetWorkFolder(const QByteArray& nativeFolder, UserPathTest isUserPath) {
  state().folder = nativeFolder;
  state().isUserPath = isUserPath;
}

const QByteArray& WorkFolder() { return state().folder; }

// Looks in both places and returns the first that exists: work folder first for user paths,
// library first for others.
MappedPath MapPath(const QByteArray& programPath) {
  const WorkFolderState& s = state();
  MappedPath inLibrary = MapPathUnder(QByteArray(), programPath);
  if (s.folder.isEmpty() || !inLibrary.ok()) return inLibrary;
  MappedPath inWork = MapPathUnder(s.folder, programPath);
  // Without a test function, every path counts as a library path.
  const bool userArea = s.isUserPath && s.isUserPath(programPath);
  const MappedPath& first = userArea ? inWork : inLibrary;
  const MappedPath& second = userArea ? inLibrary : inWork;
  if (exists(first.native)) return first;
  if (exists(second.native)) return second;
  // Found in neither place, even a user path maps to the library.
  return inLibrary;
}

MappedPath MapPathForWriting(const QByteArray& programPath) {
  const WorkFolderState& s = state();
  if (s.folder.isEmpty()) return MapPathUnder(QByteArray(), programPath);
  MappedPath out = MapPathUnder(s.folder, programPath);
  if (!out.ok()) return out;
  // Make the folders on the way that the library has (a user folder kept in
  // the library from before) and the work folder has not yet.
  const QList<QByteArray> parts = SplitProgramPath(programPath);
  QByteArray prefix;
  // Stops short of the last part, the target itself: for a\b\c it handles a, then a\b.
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    prefix += (prefix.isEmpty() ? "" : "\\") + parts[i];
    const MappedPath work = MapPathUnder(s.folder, prefix);
    if (isDir(work.native)) continue;
    const MappedPath lib = MapPathUnder(QByteArray(), prefix);
    // A folder missing from the library too is not created, and nothing below it is tried.
    if (!lib.ok() || !isDir(lib.native)) break;
    // EEXIST is accepted because the folder may have appeared since the isDir check.
    if (::mkdir(work.native.constData(), 0777) != 0 && errno != EEXIST) break;
  }
  // Mapped afresh, since out was computed before the loop made any folders.
  return MapPathUnder(s.folder, programPath);
}
