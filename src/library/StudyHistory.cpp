/*
 * Turns study events into tab-separated lines and back, and adds them to a user's file. An event
 * goes from a factory through Record and Append to FormatLine; reading goes from Read through
 * Parse to ParseLineShallow. The two directions must agree on field order, kind names and
 * escaping, so a change to one needs its match in the other. While a line is parsed its text may
 * borrow from the file's buffer, until Interner swaps in owned copies.
 */
#include "library/StudyHistory.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "library/LessonPaths.h"
#include "platform/file.h"

namespace history {

namespace {

// In the same order as the names in ParseKind, which uses a name's position as the index here.
constexpr Kind kKinds[] = {Kind::Drill, Kind::Dictation, Kind::Speed, Kind::Words, Kind::Sheet, Kind::Listen};

qint64 Now() { return QDateTime::currentSecsSinceEpoch(); }

Event Make(Kind kind, const QByteArray& page, const QByteArray& lesson, double a, double b, double c) {
  Event e;
  e.time = Now();
  e.kind = kind;
  e.page = page;
  e.lesson = lesson;
  e.a = a;
  e.b = b;
  e.c = c;
  return e;
}

// The cast matters where char is signed: GBK bytes from 0x80 up would be negative there and pass
// for control bytes. Tab and line feed are below 0x20, so an escaped field can never split a line
// or a column.
bool NeedsEscape(char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == '%' || ch == 0x7f; }

void AppendEscaped(QByteArray& out, const QByteArray& field) {
  static const char hex[] = "0123456789ABCDEF";
  for (char ch : field) {
    if (NeedsEscape(ch)) {
      const auto u = static_cast<unsigned char>(ch);
      out += '%';
      // High half first: a tab, 0x09, becomes "%09" and "%" becomes "%25".
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += ch;
    }
  }
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// False for a "%" without two hex digits after it, which makes the whole line unreadable. Without
// any "%", out only points at the input and is valid no longer than that buffer.
bool Unescape(const char* p, const char* end, QByteArray& out) {
  out.clear();
  if (!std::memchr(p, '%', end - p)) {
    // The caller makes its own copy (Parse interns them).
    out = QByteArray::fromRawData(p, end - p);
    return true;
  }
  out.reserve(end - p);
  while (p < end) {
    if (*p == '%') {
      if (end - p < 3) return false;
      const int hi = HexValue(p[1]), lo = HexValue(p[2]);
      if (hi < 0 || lo < 0) return false;
      out += char(hi * 16 + lo);
      p += 3;
    } else {
      out += *p++;
    }
  }
  return true;
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale, so
// 0.1 stays "0.1". The longest such text is 24 characters, within buf.
void AppendNumber(QByteArray& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr - buf);
}

bool ParseNumber(const char* p, const char* end, double& v) {
  if (p == end) return false;
  const auto r = std::from_chars(p, end, v);
  // The whole field must be used up: "12x" is refused, not read as 12.
  return r.ec == std::errc() && r.ptr == end;
}

bool ParseTime(const char* p, const char* end, qint64& v) {
  if (p == end) return false;
  long long t = 0;
  const auto r = std::from_chars(p, end, t);
  if (r.ec != std::errc() || r.ptr != end || t < 0) return false;
  v = t;
  return true;
}

// Names match exactly, case included, and must stay those KindName writes, or lines already on
// disk would be skipped.
bool ParseKind(const char* p, const char* end, Kind& kind) {
  static constexpr std::string_view names[] = {"drill", "dictation", "speed", "words", "sheet", "listen"};
  const std::string_view name(p, end - p);
  for (size_t i = 0; i < std::size(names); ++i) {
    if (names[i] == name) {
      kind = kKinds[i];
      return true;
    }
  }
  return false;
}

// Lesson and page names repeat over a long history: one shared copy of each.
class Interner {
 public:
  const QByteArray& Get(const QByteArray& text) {
    auto it = m_names.find(std::string_view(text.constData(), text.size()));
    if (it != m_names.end()) return it->second;
    // A deep copy, since text may only borrow the caller's buffer.
    QByteArray owned(text.constData(), text.size());
    // The key views the heap bytes of owned. Moving owned into the map hands over that same block,
    // so the key stays valid; a view of text would dangle once the file's data is gone.
    const std::string_view key(owned.constData(), owned.size());
    return m_names.emplace(key, std::move(owned)).first->second;
  }

 private:
  // The keys point into the values, which never move once made.
  std::unordered_map<std::string_view, QByteArray> m_names;
};

}  // namespace

// -1 stands for no score, also when a drill asked nothing or the chosen rate is 0. A drill with 8
// right, 1 wrong and 1 unanswered gives 8 / 10 = 0.8; a speed of 150 against 200 gives 0.75, and
// 240 against 200 is held at 1.
double Event::Score() const {
  switch (kind) {
    case Kind::Drill: {
      const double asked = a + b + c;
      return asked > 0 ? a / asked : -1;
    }
    case Kind::Dictation: return std::clamp(a, 0.0, 1.0);
    case Kind::Speed: return a > 0 ? std::min(1.0, b / a) : -1;
    default: return -1;
  }
}

Event DrillEvent(const QByteArray& lesson, int right, int wrong, int unanswered) {
  return Make(Kind::Drill, "grammar", lesson, right, wrong, unanswered);
}
Event DictationEvent(const QByteArray& lesson, double accuracy, int words, int correct) {
  return Make(Kind::Dictation, "listen", lesson, accuracy, words, correct);
}
Event SpeedEvent(const QByteArray& lesson, int chosenRate, int reachedRate) {
  return Make(Kind::Speed, "reading", lesson, chosenRate, reachedRate, 0);
}
Event WordsEvent(const QByteArray& unit, int cardsSeen, int wordsSpoken) {
  return Make(Kind::Words, "words", unit, cardsSeen, wordsSpoken, 0);
}
Event SheetEvent(const QByteArray& page, const QByteArray& lesson) {
  return Make(Kind::Sheet, page, lesson, 0, 0, 0);
}
Event ListenEvent(const QByteArray& page, const QByteArray& lesson, double seconds) {
  return Make(Kind::Listen, page, lesson, seconds, 0, 0);
}

QByteArray KindName(Kind kind) {
  switch (kind) {
    case Kind::Drill: return "drill";
    case Kind::Dictation: return "dictation";
    case Kind::Speed: return "speed";
    case Kind::Words: return "words";
    case Kind::Sheet: return "sheet";
    case Kind::Listen: return "listen";
  }
  return {};
}

QByteArray FormatLine(const Event& e) {
  QByteArray out;
  out.reserve(64 + e.lesson.size());
  out += QByteArray::number(e.time);
  out += '\t';
  out += KindName(e.kind);
  out += '\t';
  // "-" marks an empty page, so the column is never blank; ParseLineShallow turns it back.
  AppendEscaped(out, e.page.isEmpty() ? QByteArray("-") : e.page);
  out += '\t';
  AppendEscaped(out, e.lesson);
  for (double v : {e.a, e.b, e.c}) {
    out += '\t';
    AppendNumber(out, v);
  }
  out += '\n';
  return out;
}

namespace {

// Parses one line (without its line end); false when it is not an event.
// The event's page and lesson may point into line.
bool ParseLineShallow(const QByteArray& line, Event& e) {
  // Room for one field more than a line has: a line with too many tabs reaches n = 8 and is
  // refused, where an array of seven would let it pass as complete.
  const char* fields[8];
  const char* ends[8];
  int n = 0;
  const char* p = line.constData();
  const char* const end = p + line.size();
  while (n < 8) {
    const char* tab = static_cast<const char*>(std::memchr(p, '\t', end - p));
    fields[n] = p;
    ends[n] = tab ? tab : end;
    ++n;
    if (!tab) break;
    p = tab + 1;
  }
  if (n != 7) return false;
  // Filled apart from e, so a line that fails halfway leaves the caller's event untouched.
  Event r;
  if (!ParseTime(fields[0], ends[0], r.time) || !ParseKind(fields[1], ends[1], r.kind)) return false;
  if (!Unescape(fields[2], ends[2], r.page) || !Unescape(fields[3], ends[3], r.lesson)) return false;
  if (r.page == "-") r.page.clear();
  if (!ParseNumber(fields[4], ends[4], r.a) || !ParseNumber(fields[5], ends[5], r.b) ||
      !ParseNumber(fields[6], ends[6], r.c))
    return false;
  e = std::move(r);
  return true;
}

}  // namespace

ReadResult Parse(const QByteArray& data) {
  ReadResult result;
  const char* p = data.constData();
  const char* const end = p + data.size();
  // About 50 bytes a line: reserving avoids most regrowth on a long history.
  result.events.reserve(data.size() / 48 + 1);
  Event e;
  Interner names;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* lineEnd = nl ? nl : end;
    // Accepts CR LF line ends too; otherwise the CR would stick to the last number and ParseNumber
    // would refuse it.
    if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
    // Blank lines are passed over without counting as skipped.
    if (lineEnd > p) {
      if (ParseLineShallow(QByteArray::fromRawData(p, lineEnd - p), e)) {
        // The fields may point into data: keep shared owned copies.
        e.page = names.Get(e.page);
        e.lesson = names.Get(e.lesson);
        result.events.append(std::move(e));
      } else {
        ++result.skipped;
      }
    }
    // The last line had no line end. It has been parsed like the others and counts if it is
    // complete.
    if (!nl) break;
    p = nl + 1;
  }
  return result;
}

QByteArray HistoryPath(const QByteArray& user) { return lesson::UserFile(user, "history.txt"); }

ReadResult Read(const QByteArray& user) {
  const QByteArray path = HistoryPath(user);
  if (!PathExists(path)) return {};
  return Parse(ReadWholeFile(path));
}

void Append(const QByteArray& user, const Event& e) {
  const QByteArray path = HistoryPath(user);
  // Two programs of one user append to one file: the lock keeps their lines whole.
  FileLock lock(path);
  // modeNoTruncate keeps the existing history when modeCreate meets a file that is already there.
  // Read access is needed for the look at the last byte.
  CFile f(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
  const qint64 length = f.GetLength();
  QByteArray line = FormatLine(e);
  if (length > 0) {
    char last = 0;
    f.Seek(length - 1);
    // Put in front of the line, not written on its own, so the repair and the event go out in one
    // write. After a torn "17000" the file gets LF and then the new event, and Parse skips just
    // the torn part.
    if (f.Read(&last, 1) == 1 && last != '\n') line.prepend('\n');
  }
  // The read above moved the file position, and on an empty file no seek has been made yet.
  f.SeekToEnd();
  f.Write(line);
  f.Flush();
}

void Record(const QByteArray& user, const Event& e) noexcept {
  // Nobody is signed in, so there is no user folder to write to.
  if (user.isEmpty()) return;
  try {
    Append(user, e);
  } catch (const FileError&) {
    // A record that cannot be written is left out; the study goes on.
  }
}

}  // namespace history
