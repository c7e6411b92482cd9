// dravik-check library [DIR] [--json] [--no-lengths]: the content library
// in DIR (default: the current folder) checked as a student would meet it,
// by the program's own readers: index lists, the files each entry's page
// opens, and what is in them. Exit status 0 when nothing would show a
// student an error, 1 when something would, 2 when DIR is no library or
// cannot be read.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>

#include "library/LibraryCheck.h"
#include "media/AudioPlayer.h"
#include "pages/drills/DrillFile.h"
#include "pages/drills/WordList.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "rtf/rtfreader.h"
#include "subcommand.h"

using libcheck::Problem;
using libcheck::Report;
using libcheck::Role;
using libcheck::Severity;

namespace {

QString shown(const QByteArray& program) { return PathForDisplay(program); }

// The problem starts as a copy of f.where, which supplies what is not set here: the module, list,
// line and entry that the reports use to group and locate it.
void add(Report& r, const libcheck::FileToCheck& f, Severity s, const QString& kind, const QString& message) {
  Problem p = f.where;
  p.path = f.path;
  p.severity = s;
  p.kind = kind;
  p.message = message;
  r.problems.push_back(std::move(p));
}

// An empty file gets one error and ends the check. The other two tests are independent, so a file
// can collect both a warning and an error.
void checkRtf(const libcheck::FileToCheck& f, const QByteArray& data, Report& r) {
  const QString what = libcheck::RoleText(f.role) + QChar(' ') + shown(f.path);
  if (data.isEmpty()) {
    add(r, f, Severity::Error, QStringLiteral("empty-rtf"),
        QStringLiteral("%1 是空文件：页面上什么也不显示").arg(what));
    return;
  }
  // No return here: such a file is still shown as plain text, so it must also pass the test for
  // visible text below.
  if (!data.startsWith("{\\rtf")) {
    add(r, f, Severity::Warning, QStringLiteral("not-rtf"),
        QStringLiteral("%1 不是 RTF 文件，按纯文本显示").arg(what));
  }
  if (rtf::PlainText(data).trimmed().isEmpty())
    add(r, f, Severity::Error, QStringLiteral("empty-rtf"), QStringLiteral("%1 没有可显示的文字").arg(what));
}

// A slot without text counts as a missing question and its key is not looked at. The number
// reported is the slot's position plus one, so it stays right when an earlier slot is empty. A
// file can get both errors, one for the count and one listing all bad keys.
void checkDrill(const libcheck::FileToCheck& f, const QByteArray& data, Report& r) {
  const DrillSet set = ParseDrill(data);
  int questions = 0;
  QStringList badKeys;
  for (int i = 0; i < kDrillQuestions; ++i) {
    const DrillQuestion& q = set[size_t(i)];
    if (q.text.isEmpty()) continue;
    ++questions;
    bool any = false;
    // The key is good when it matches one of the four options, by the same IsRightOption that
    // decides on a letter.
    for (int letter = 0; letter < 4; ++letter) any = any || IsRightOption(q, letter);
    if (!any) badKeys << QStringLiteral("第 %1 题（“%2”）").arg(i + 1).arg(cp936::toText(q.answer));
  }
  if (questions < kDrillQuestions)
    add(r, f, Severity::Error, QStringLiteral("short-drill"),
        QStringLiteral("练习题 %1 只有 %2 道题（应为 %3 道）")
            .arg(shown(f.path))
            .arg(questions)
            .arg(kDrillQuestions));
  if (!badKeys.isEmpty())
    add(r, f, Severity::Error, QStringLiteral("drill-key"),
        QStringLiteral("练习题 %1 的答案不是 A、B、C、D 之一：%2")
            .arg(shown(f.path), badKeys.join(QStringLiteral("，"))));
}

// Compares the count on the first line with the words really there. With 50 declared and 48
// present, declared is 50 and held is 48, an error; 40 declared with 48 present is an error too,
// because the words past the count are left out. A negative count is taken as 0.
void checkWordUnit(const libcheck::FileToCheck& f, const QByteArray& data, Report& r) {
  LineReader lines(data);
  QByteArray first;
  lines.ReadLine(first);
  const int declared = std::max(0, RtAtoi(first));
  const int shownWords = ParseWordList(data).count();
  // What the file holds: the same reader with a count larger than any file.
  const qsizetype nl = data.indexOf('\n');
  // Only the first line is replaced, the rest is parsed unchanged. Without a line break there is
  // nothing after the count, so the reader gets the new count alone.
  const int held = ParseWordList("1000000000\n" + (nl < 0 ? QByteArray() : data.mid(nl + 1))).count();
  // Tested first, so a list that shows no words gets this one message and not a count mismatch as
  // well.
  if (shownWords == 0) {
    add(r, f, Severity::Error, QStringLiteral("word-count"),
        QStringLiteral("单词表 %1 没有单词").arg(shown(f.path)));
  } else if (declared != held) {
    add(r, f, Severity::Error, QStringLiteral("word-count"),
        QStringLiteral("单词表 %1 第一行写 %2 个单词，文件里有 %3 个")
            .arg(shown(f.path))
            .arg(declared)
            .arg(held));
  }
}

// Picks the content check by the file's role. It is an object and not a function because the audio
// player is kept from one recording to the next.
class Checks {
 public:
  explicit Checks(bool lengths) : m_lengths(lengths) {}
  void operator()(const libcheck::FileToCheck& f, const QByteArray& data, Report& r) {
    switch (f.role) {
      case Role::Lesson:
      case Role::AnswerKey:
      case Role::Transcript:
      case Role::Paper:
      case Role::SpeedPassage: checkRtf(f, data, r); break;
      case Role::Drill: checkDrill(f, data, r); break;
      case Role::WordUnit: checkWordUnit(f, data, r); break;
      case Role::Recording: recording(f, r); break;
      case Role::IndexList:
      case Role::Sound: break;
    }
  }

 private:
  // Without lengths a recording is neither measured nor reported here. The player is created at
  // the first recording that needs it, so a run with --no-lengths never makes one.
  void recording(const libcheck::FileToCheck& f, Report& r) {
    if (!m_lengths) return;
    if (!m_player) m_player = std::make_unique<CAudioPlayer>();
    m_player->SetFileName(f.path);
    // A file the player did not accept counts as 0 seconds and so ends in the error branch, like
    // one without a length.
    const double seconds = m_player->HasFile() ? m_player->GetDuration() : 0;
    // Read before the name is reset below, so that the text belongs to this recording.
    const QString error = m_player->ErrorText();
    m_player->SetFileName(QByteArray());
    if (seconds > 0) {
      r.recordings.push_back({f.path, seconds});
    } else {
      add(r, f, Severity::Error, QStringLiteral("bad-recording"),
          QStringLiteral("录音 %1 无法播放或没有长度%2")
              .arg(shown(f.path), error.isEmpty() ? QString() : QStringLiteral("（%1）").arg(error)));
    }
  }

  bool m_lengths;
  std::unique_ptr<CAudioPlayer> m_player;
};

// A bar on standard error, only when it is a terminal and the check has
// run for more than a second.
class Progress {
 public:
  Progress() : m_tty(::isatty(2)) { m_clock.start(); }
  // Returns to the start of the line and clears it. Nothing is written when no bar was drawn,
  // which keeps escape codes out of redirected output.
  ~Progress() {
    if (m_drawn) std::fputs("\r\033[K", stderr);
  }
  void operator()(int done, int total) {
    // m_last is not valid until the first draw, so the first bar waits only for the one second;
    // later ones keep at least 100 ms apart.
    if (!m_tty || m_clock.elapsed() < 1000 || (m_last.isValid() && m_last.elapsed() < 100)) return;
    m_last.start();
    const int width = 30;
    // With done 45 of 120 this gives 45 * 30 / 120 = 11 marks and 19 blanks. The cap keeps the
    // blank count from going negative, and a total of 0 is not divided by.
    const int filled = total > 0 ? std::min(width, done * width / total) : 0;
    std::fprintf(stderr, "\r检查中 [%s%s] %d/%d", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), done, total);
    std::fflush(stderr);
    m_drawn = true;
  }

 private:
  bool m_tty;
  bool m_drawn = false;
  QElapsedTimer m_clock, m_last;
};

// Line numbers start at 1 and 0 means none. A line with an empty entry still gets its empty
// quotes, while a problem with neither gives an empty string, and textReport then drops the colon.
QString locationOf(const Problem& p) {
  QString where;
  if (p.line > 0) where = QStringLiteral("第 %1 行").arg(p.line);
  if (!p.entry.isEmpty() || p.line > 0) {
    if (!where.isEmpty()) where += QChar(' ');
    where += QStringLiteral("“%1”").arg(cp936::toText(p.entry));
  }
  return where;
}

// The heading is also the key textReport groups by: problems with equal text here land under one
// heading.
QString groupOf(const Problem& p) {
  if (!p.list.isEmpty()) return QStringLiteral("%1  %2").arg(QString::fromLatin1(p.module), shown(p.list));
  if (!p.module.isEmpty()) return QStringLiteral("%1  （固定条目）").arg(QString::fromLatin1(p.module));
  return QStringLiteral("内容库");
}

QString textReport(const Report& r) {
  QString out;
  // Groups in the order they were met.
  QStringList groups;
  for (const Problem& p : r.problems)
    if (!groups.contains(groupOf(p))) groups << groupOf(p);
  // All problems are gone through again for each group, so those of one list come together, in the
  // order found, even if they were met in between others.
  for (const QString& g : groups) {
    out += QStringLiteral("== %1\n").arg(g);
    for (const Problem& p : r.problems) {
      if (groupOf(p) != g) continue;
      const QString loc = locationOf(p);
      out += QStringLiteral("  %1  %2%3\n")
                 .arg(libcheck::SeverityText(p.severity),
                      loc.isEmpty() ? QString() : loc + QStringLiteral("：  "), p.message);
    }
  }
  if (!r.recordings.empty()) {
    out += QStringLiteral("== 录音长度\n");
    for (const auto& rec : r.recordings)
      out += QStringLiteral("  %1  %2 秒\n").arg(shown(rec.path)).arg(rec.seconds, 0, 'f', 1);
  }
  // The last number is inclusive: first 31 with 5 missing reads 31 to 35.
  if (r.missingTailUnits > 0)
    out +=
        QStringLiteral(
            "注：“初记”的单词表 Vexa_%1 至 Vexa_%2 不在内容库中（%3 个），学生打开它们时会看到“没有找到”。\n")
            .arg(r.firstMissingTailUnit)
            .arg(r.firstMissingTailUnit + r.missingTailUnits - 1)
            .arg(r.missingTailUnits);
  out += QStringLiteral("汇总：%1 个索引表，%2 个条目，%3 个文件；%4 个错误，%5 个警告\n")
             .arg(r.lists)
             .arg(r.entries)
             .arg(r.files)
             .arg(r.errors())
             .arg(r.warnings());
  return out;
}

// The keys "found" and "missing_units" appear only when there is something to tell, so a reader
// must not rely on them. Lengths are given unrounded, unlike in the text report.
QString jsonReport(const Report& r, const QString& dir) {
  QJsonArray problems;
  for (const Problem& p : r.problems) {
    QJsonObject o{{"severity", p.severity == Severity::Error ? "error" : "warning"},
                  {"kind", p.kind},
                  {"module", QString::fromLatin1(p.module)},
                  {"list", shown(p.list)},
                  {"line", p.line},
                  {"entry", cp936::toText(p.entry)},
                  {"path", shown(p.path)},
                  {"message", p.message}};
    if (!p.found.isEmpty()) o.insert("found", QString::fromUtf8(p.found));
    problems.append(o);
  }
  QJsonArray recordings;
  for (const auto& rec : r.recordings)
    recordings.append(QJsonObject{{"path", shown(rec.path)}, {"seconds", rec.seconds}});
  QJsonObject root{{"library", dir},       {"lists", r.lists},        {"entries", r.entries},
                   {"files", r.files},     {"errors", r.errors()},    {"warnings", r.warnings()},
                   {"problems", problems}, {"recordings", recordings}};
  if (r.missingTailUnits > 0)
    root.insert("missing_units",
                QJsonObject{{"first", r.firstMissingTailUnit}, {"count", r.missingTailUnits}});
  return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

}  // namespace

namespace check {

// Makes dir the working directory, as the program runs in its library.
// False (with the file error printed) when it cannot be entered or read.
bool EnterFolder(const QString& dir) {
  // Two forms of the same name: the file system's encoding for the system call, code page 936 for
  // the messages.
  const QByteArray native = QFile::encodeName(dir);
  const QByteArray shownPath = cp936::fromText(dir);
  if (::chdir(native.constData()) != 0) {
    // Saved at once, since later calls may change errno.
    const int err = errno;
    PrintError(err == ENOTDIR ? FileError(FileCause::BadPath, shownPath).message()
                              : FileErrorFromErrno(err, shownPath).message());
    return false;
  }
  // Entering a folder needs only search permission; opening it shows whether it can be listed too.
  // On failure here the working directory has already changed.
  DIR* d = ::opendir(".");
  if (!d) {
    PrintError(FileErrorFromErrno(errno, shownPath).message());
    return false;
  }
  ::closedir(d);
  return true;
}

}  // namespace check

int Run_library(const QStringList& args) {
  QString dir = QStringLiteral(".");
  bool json = false, lengths = true;
  int dirs = 0;
  for (const QString& a : args) {
    if (a == QLatin1String("--json")) json = true;
    else if (a == QLatin1String("--no-lengths")) lengths = false;
    else if (a.startsWith(QLatin1String("--"))) return check::UsageError("library");
    else {
      dir = a;
      ++dirs;
    }
  }
  // Checked after the loop, which keeps the last folder given; a second one is refused, not
  // ignored.
  if (dirs > 1) return check::UsageError("library");
  // Recordings are opened to measure them and never heard.
  qputenv("DRAVIK_AO", "null");
  // QCoreApplication keeps references to argc and argv, so they are locals that outlive app.
  int argc = 1;
  char name[] = "dravik-check";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  if (!check::EnterFolder(dir)) return 2;

  Checks checks(lengths);
  Progress progress;
  libcheck::Options options;
  // The callbacks hold references to checks and progress, so both must live until CheckLibrary
  // returns.
  options.content = [&](const libcheck::FileToCheck& f, const QByteArray& data, Report& r) {
    checks(f, data, r);
  };
  if (::isatty(2)) options.progress = [&](int done, int total) { progress(done, total); };
  const Report report = libcheck::CheckLibrary(options);
  if (!report.isLibrary) {
    check::PrintError(QStringLiteral("%1 不是内容库：没有任何索引表（如 listen\\listen.txt）").arg(dir));
    return 2;
  }
  // A report that could not be written gives 2, whatever was found; warnings alone still give 0.
  if (!check::Print(json ? jsonReport(report, dir) : textReport(report))) return 2;
  return report.errors() > 0 ? 1 : 0;
}
