#include "platform/paths.h"

#include <QDir>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/codepage.h"

QList<QByteArray> SplitProgramPath(const QByteArray& programPath) {
  QList<QByteArray> parts;
  QByteArray cur;
  for (char c : programPath) {
    if (c == '\\' || c == '/') {
      if (!cur.isEmpty()) parts.append(cur);
      cur.clear();
    } else {
      cur.append(c);
    }
  }
  if (!cur.isEmpty()) parts.append(cur);
  return parts;
}

QString PathForDisplay(const QByteArray& programPath) { return cp936::toText(programPath); }

namespace {

bool exists(const QByteArray& native) {
  struct stat st;
  return ::lstat(native.isEmpty() ? "." : native.constData(), &st) == 0;
}

// Finds the entry of folder dir whose name matches component: ignoring case
// first, then by raw bytes. Returns the entry's bytes, or nothing.
std::optional<QByteArray> findEntry(const QByteArray& dir, const QString& wanted, const QByteArray& rawGbk) {
  DIR* d = ::opendir(dir.isEmpty() ? "." : dir.constData());
  if (!d) return std::nullopt;
  std::optional<QByteArray> caseMatch;
  std::optional<QByteArray> rawMatch;
  while (dirent* e = ::readdir(d)) {
    QByteArray name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!caseMatch) {
      QString decoded = QString::fromUtf8(name);
      if (decoded.compare(wanted, Qt::CaseInsensitive) == 0 && decoded.toUtf8() == name) caseMatch = name;
    }
    if (!rawMatch && name == rawGbk) rawMatch = name;
  }
  ::closedir(d);
  return caseMatch ? caseMatch : rawMatch;
}

// A path below base ("" is the working directory).
QByteArray underBase(const QByteArray& base, const QByteArray& native) {
  if (base.isEmpty()) return native;
  return native.isEmpty() || native == "." ? base : base + '/' + native;
}

bool isDriveLetter(const QByteArray& first) {
  return first.size() >= 2 && first[1] == ':' &&
         ((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z'));
}

}  // namespace

MappedPath MapPathUnder(const QByteArray& base, const QByteArray& programPath) {
  MappedPath out;
  const QList<QByteArray> parts = SplitProgramPath(programPath);
  if (parts.isEmpty()) {
    out.problem = PathProblem::Empty;
    return out;
  }
  if (programPath.startsWith('\\') || programPath.startsWith('/') || isDriveLetter(parts.first())) {
    out.problem = PathProblem::LeavesRoot;
    return out;
  }
  for (const QByteArray& p : parts) {
    if (p == "..") {
      out.problem = PathProblem::LeavesRoot;
      return out;
    }
  }
  QByteArray native;
  bool missing = false;  // once a component is missing, the rest are new names
  for (const QByteArray& part : parts) {
    if (part == ".") continue;
    const QString text = cp936::toText(part);
    const QByteArray composed = text.toUtf8();
    // A component may decode to ".." although its bytes are not (an
    // incomplete double-byte character at its end decodes to nothing).
    if (composed == "..") {
      out.problem = PathProblem::LeavesRoot;
      return out;
    }
    QByteArray chosen = composed;
    if (!missing) {
      const QByteArray candidate = native.isEmpty() ? composed : native + '/' + composed;
      if (!exists(underBase(base, candidate))) {
        if (auto found = findEntry(underBase(base, native), text, part)) {
          chosen = *found;
        } else {
          missing = true;
        }
      }
    }
    native = native.isEmpty() ? chosen : native + '/' + chosen;
  }
  if (native.isEmpty()) native = ".";
  out.native = underBase(base, native);
  return out;
}
