#include "platform/paths.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/codepage.h"

namespace {

constexpr char kEscape = '\xFF';

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

QList<QByteArray> SplitProgramPath(const QByteArray& programPath) {
  QList<QByteArray> parts;
  qsizetype start = 0;
  qsizetype i = 0;
  const qsizetype n = programPath.size();
  while (i < n) {
    const qsizetype len = cp936::charLength(programPath, i);
    if (len == 1 && isSeparator(programPath[i])) {
      if (i > start) parts.append(programPath.mid(start, i - start));
      start = i + 1;
    }
    i += len;
  }
  if (n > start) parts.append(programPath.mid(start));
  return parts;
}

bool HasPathSeparator(const QByteArray& text) {
  return cp936::indexOfChar(text, '\\') >= 0 || cp936::indexOfChar(text, '/') >= 0;
}

QString PathForDisplay(const QByteArray& programPath) { return cp936::toText(programPath); }

QByteArray NativeName(const QByteArray& component) {
  bool anyLone = false;
  for (qsizetype i = 0; i < component.size(); i += cp936::charLength(component, i)) {
    if (cp936::isLoneLead(component, i)) {
      anyLone = true;
      break;
    }
  }
  if (!anyLone) return cp936::toText(component).toUtf8();
  // Decode the runs between lone lead bytes; escape those bytes.
  QByteArray out;
  qsizetype runStart = 0;
  auto flush = [&](qsizetype end) {
    if (end > runStart) out += cp936::toText(component.mid(runStart, end - runStart)).toUtf8();
  };
  for (qsizetype i = 0; i < component.size();) {
    const qsizetype len = cp936::charLength(component, i);
    if (cp936::isLoneLead(component, i)) {
      flush(i);
      out += kEscape;
      out += component[i];
      runStart = i + 1;
    }
    i += len;
  }
  flush(component.size());
  return out;
}

QByteArray ProgramName(const QByteArray& nativeName) {
  QByteArray out;
  qsizetype runStart = 0;
  auto flush = [&](qsizetype end) {
    if (end > runStart) {
      const QByteArray run = nativeName.mid(runStart, end - runStart);
      const QString text = QString::fromUtf8(run);
      // Bytes that are not UTF-8 (a name made on another system) stay as they are.
      out += text.toUtf8() == run ? cp936::fromText(text) : run;
    }
  };
  for (qsizetype i = 0; i < nativeName.size(); ++i) {
    if (nativeName[i] == kEscape && i + 1 < nativeName.size()) {
      flush(i);
      out += nativeName[i + 1];
      ++i;
      runStart = i + 1;
    }
  }
  flush(nativeName.size());
  return out;
}

namespace {

bool exists(const QByteArray& native) {
  struct stat st;
  return ::lstat(native.isEmpty() ? "." : native.constData(), &st) == 0;
}

// A name for comparing without regard to letter case: the UTF-8 runs folded,
// the escapes of NativeName kept as they are. Nothing when the name holds
// bytes that are neither.
std::optional<QByteArray> caseKey(const QByteArray& native) {
  QByteArray out;
  qsizetype runStart = 0;
  bool ok = true;
  auto flush = [&](qsizetype end) {
    if (end <= runStart) return;
    const QByteArray run = native.mid(runStart, end - runStart);
    const QString text = QString::fromUtf8(run);
    if (text.toUtf8() != run) ok = false;
    out += text.toCaseFolded().toUtf8();
  };
  for (qsizetype i = 0; i < native.size(); ++i) {
    if (native[i] == kEscape && i + 1 < native.size()) {
      flush(i);
      out += native.mid(i, 2);
      ++i;
      runStart = i + 1;
    }
  }
  flush(native.size());
  if (!ok) return std::nullopt;
  return out;
}

// Finds the entry of folder dir whose name matches component: ignoring case
// first, then by raw bytes. Returns the entry's bytes, or nothing.
std::optional<QByteArray> findEntry(const QByteArray& dir, const QByteArray& composed,
                                    const QByteArray& rawGbk, PathMatch& how) {
  DIR* d = ::opendir(dir.isEmpty() ? "." : dir.constData());
  if (!d) return std::nullopt;
  const std::optional<QByteArray> wanted = caseKey(composed);
  std::optional<QByteArray> caseMatch;
  std::optional<QByteArray> rawMatch;
  while (dirent* e = ::readdir(d)) {
    QByteArray name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!caseMatch && wanted) {
      const std::optional<QByteArray> key = caseKey(name);
      if (key && *key == *wanted) caseMatch = name;
    }
    if (!rawMatch && name == rawGbk) rawMatch = name;
  }
  ::closedir(d);
  if (caseMatch) {
    how = std::max(how, PathMatch::IgnoringCase);
    return caseMatch;
  }
  if (rawMatch) how = PathMatch::RawBytes;
  return rawMatch;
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

// The characters of a component without its halves of characters: what the
// platform would make of the name if it dropped them.
QByteArray withoutLoneLeads(const QByteArray& part) {
  QByteArray out;
  for (qsizetype i = 0; i < part.size();) {
    const qsizetype len = cp936::charLength(part, i);
    if (!cp936::isLoneLead(part, i)) out += part.mid(i, len);
    i += len;
  }
  return out;
}

}  // namespace

MappedPath MapPathUnder(const QByteArray& base, const QByteArray& programPath) {
  MappedPath out;
  const QList<QByteArray> parts = SplitProgramPath(programPath);
  if (parts.isEmpty()) {
    out.problem = PathProblem::Empty;
    return out;
  }
  if (isSeparator(programPath[0]) || isDriveLetter(parts.first())) {
    out.problem = PathProblem::LeavesRoot;
    return out;
  }
  for (const QByteArray& p : parts) {
    // ".." followed by half a character is refused too: a system that drops
    // the half would read it as the parent folder.
    if (p == ".." || withoutLoneLeads(p) == "..") {
      out.problem = PathProblem::LeavesRoot;
      return out;
    }
  }
  QByteArray native;
  bool missing = false;  // once a component is missing, the rest are new names
  for (const QByteArray& part : parts) {
    if (part == ".") continue;
    const QByteArray composed = NativeName(part);
    if (composed == "..") {
      out.problem = PathProblem::LeavesRoot;
      return out;
    }
    QByteArray chosen = composed;
    if (!missing) {
      const QByteArray candidate = native.isEmpty() ? composed : native + '/' + composed;
      if (!exists(underBase(base, candidate))) {
        if (auto found = findEntry(underBase(base, native), composed, part, out.match)) {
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
