// dravik-check grades [DIR] [--csv]: the class's saved work in the library
// in DIR (for a library the program cannot write, in its data folder, where
// the program keeps the users' work): one row per user and lesson that a record list names and whose
// saved file exists, with the page kind, when it was last saved, and for
// dictation the check against the transcript; beside them the results the
// user's study history holds (the last score and how often the lesson was
// worked), and rows for the drills and speed-reading passages that keep no
// sheet but have a history. Reads only; never reads a password into memory
// of its own, never prints one.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <sys/stat.h>

#include "library/DictationCheck.h"
#include "library/LessonPaths.h"
#include "library/LibraryFolder.h"
#include "library/StudyHistory.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "rtf/rtfreader.h"
#include "subcommand.h"
#include "users/UserFile.h"

namespace {

struct ListKind {
  const char* list;  // record list in the user folder
  const char* page;  // what the page is called
};

// The pages that keep work, by their record lists.
const ListKind kLists[] = {
    {"reading", "阅读练习"}, {"cloze", "完形练习"}, {"writing", "写作范例"},
    {"listen", "听写"},      {"test", "真题"},
};

struct Row {
  QString user, lesson, page, saved;
  QString lastScore;  // the history's last result for the lesson, e.g. "70%"
  int worked = 0;     // events of the lesson in the history
  bool dictation = false;
  bool checked = false;  // the transcript could be read
  dictation::Figures figures;
};

// The history's pages that keep no sheet, with what the table calls them.
const ListKind kHistoryOnly[] = {{"grammar", "语法练习"}, {"speed", "速读"}, {"words", "单词"}};

// The record list (or history-only page) an event's lesson belongs to.
QByteArray ListOfEvent(const history::Event& e) {
  switch (e.kind) {
    case history::Kind::Drill: return "grammar";
    case history::Kind::Speed: return "speed";
    case history::Kind::Words: return "words";
    case history::Kind::Dictation: return "listen";
    default: return e.page;
  }
}

struct Worked {
  int events = 0;
  double lastScore = -1;
  qint64 lastTime = 0;
};

// A file's bytes, or nothing when it is missing or cannot be read. Opened
// for reading only: nothing is created.
std::optional<QByteArray> readIfThere(const QByteArray& path) {
  if (!PathExists(path)) return std::nullopt;
  try {
    return ReadWholeFile(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

QString csvField(const QString& s) {
  if (!s.contains(QChar(',')) && !s.contains(QChar('"')) && !s.contains(QChar('\n'))) return s;
  QString q = s;
  q.replace(QChar('"'), QStringLiteral("\"\""));
  return QChar('"') + q + QChar('"');
}

}  // namespace

int Run_grades(const QStringList& args) {
  QString dir = QStringLiteral(".");
  bool csv = false;
  int dirs = 0;
  for (const QString& a : args) {
    if (a == QLatin1String("--csv")) csv = true;
    else if (a.startsWith(QLatin1String("--"))) return check::UsageError("grades");
    else {
      dir = a;
      ++dirs;
    }
  }
  if (dirs > 1) return check::UsageError("grades");
  if (!check::EnterFolder(dir)) return 2;
  // A library the program cannot write keeps the users' work in its data
  // folder; it is read there.
  library::UseKeptWork(QDir::currentPath());

  QByteArray userFile;
  try {
    userFile = ReadWholeFile("user.inf");
  } catch (const FileError& e) {
    check::PrintError(e.message());
    return 2;
  }
  const std::vector<QByteArray> users = ParseUserNames(userFile);
  WipeSecret(userFile);

  std::vector<Row> rows;
  for (const QByteArray& user : users) {
    if (user.isEmpty()) continue;
    // The user's history by list and lesson; a history that cannot be read is left out.
    QHash<QByteArray, Worked> worked;
    QList<QByteArray> historyOrder;
    try {
      for (const history::Event& e : history::Read(user).events) {
        const QByteArray key = ListOfEvent(e) + '\t' + e.lesson;
        if (!worked.contains(key)) historyOrder << key;
        Worked& w = worked[key];
        ++w.events;
        w.lastTime = e.time;
        if (e.Score() >= 0) w.lastScore = e.Score();
      }
    } catch (const FileError&) {
    }
    auto fillHistory = [&](Row& r, const QByteArray& list, const QByteArray& name) {
      const Worked w = worked.value(list + '\t' + name);
      r.worked = w.events;
      if (w.lastScore >= 0) r.lastScore = QStringLiteral("%1%").arg(qRound(w.lastScore * 100));
    };
    for (const ListKind& k : kLists) {
      const std::optional<QByteArray> list = readIfThere(lesson::RecordList(user, k.list));
      if (!list) continue;
      QList<QByteArray> seen;
      for (const QByteArray& name : SplitLines(*list)) {
        if (name.isEmpty() || seen.contains(name)) continue;
        seen << name;
        const QByteArray sheet = lesson::SavedSheet(user, name);
        const MappedPath m = MapPath(sheet);
        struct stat st;
        if (!m.ok() || ::stat(m.native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        Row r;
        r.user = cp936::toText(user);
        r.lesson = cp936::toText(name);
        r.page = QString::fromUtf8(k.page);
        r.saved = QDateTime::fromSecsSinceEpoch(st.st_mtime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        fillHistory(r, k.list, name);
        if (qstrcmp(k.list, "listen") == 0) {
          r.dictation = true;
          const std::optional<QByteArray> transcript = readIfThere(lesson::DictationTranscript(name));
          const std::optional<QByteArray> typed = readIfThere(sheet);
          if (transcript && typed) {
            r.figures = dictation::Compare(rtf::PlainText(*transcript), rtf::PlainText(*typed)).figures;
            r.checked = r.figures.words > 0;
          }
        }
        rows.push_back(r);
      }
    }
    for (const ListKind& k : kHistoryOnly) {
      for (const QByteArray& key : historyOrder) {
        if (!key.startsWith(QByteArray(k.list) + '\t')) continue;
        const QByteArray name = key.mid(qstrlen(k.list) + 1);
        Row r;
        r.user = cp936::toText(user);
        r.lesson = cp936::toText(name);
        r.page = QString::fromUtf8(k.page);
        r.saved = QDateTime::fromSecsSinceEpoch(worked.value(key).lastTime)
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        fillHistory(r, k.list, name);
        rows.push_back(r);
      }
    }
  }

  const QStringList header = {
      QStringLiteral("用户"),     QStringLiteral("课程"),    QStringLiteral("页面"),
      QStringLiteral("最后保存"), QStringLiteral("正确率"),  QStringLiteral("原文词数"),
      QStringLiteral("听对"),     QStringLiteral("漏听"),    QStringLiteral("多写"),
      QStringLiteral("最近成绩"), QStringLiteral("练习次数")};
  auto cells = [](const Row& r) {
    QStringList c = {r.user, r.lesson, r.page, r.saved};
    if (r.checked) {
      c << QStringLiteral("%1%").arg(r.figures.accuracy * 100, 0, 'f', 1) << QString::number(r.figures.words)
        << QString::number(r.figures.correct) << QString::number(r.figures.missing)
        << QString::number(r.figures.extra);
    } else {
      c << QString() << QString() << QString() << QString() << QString();
    }
    c << r.lastScore << (r.worked ? QString::number(r.worked) : QString());
    return c;
  };
  QString out;
  if (csv) {
    out += QChar(0xFEFF);  // so that spreadsheets read the file as UTF-8
    QStringList h;
    for (const QString& s : header) h << csvField(s);
    out += h.join(QChar(',')) + QStringLiteral("\r\n");
    for (const Row& r : rows) {
      QStringList c;
      for (const QString& s : cells(r)) c << csvField(s);
      out += c.join(QChar(',')) + QStringLiteral("\r\n");
    }
  } else {
    std::vector<QStringList> table = {header};
    for (const Row& r : rows) table.push_back(cells(r));
    std::vector<int> width(header.size(), 0);
    // Chinese characters take two columns on a terminal.
    auto cols = [](const QString& s) {
      int n = 0;
      for (QChar c : s) n += c.unicode() >= 0x1100 ? 2 : 1;
      return n;
    };
    for (const QStringList& line : table)
      for (int i = 0; i < line.size(); ++i) width[size_t(i)] = std::max(width[size_t(i)], cols(line[i]));
    for (const QStringList& line : table) {
      QString l;
      for (int i = 0; i < line.size(); ++i) {
        l += line[i];
        if (i + 1 < line.size()) l += QString(width[size_t(i)] - cols(line[i]) + 2, QChar(' '));
      }
      out += l.trimmed() + QChar('\n');
    }
    out += QStringLiteral("共 %1 个用户，%2 条保存的作业\n").arg(users.size()).arg(rows.size());
  }
  return check::Print(out) ? 0 : 2;
}
