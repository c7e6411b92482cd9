/*
 * Walks a lesson library from its index lists to the files their entries need, and gathers what is
 * wrong in a Report. CheckLibrary runs one Walker: it handles the guide items, then the index
 * lists, the word units and the two sounds. Each entry passes through entry, which asks filesOf
 * for its paths, and file, which maps and tests each path and hands a file to the caller's content
 * check the first time it is met. The report, the progress counters and the set of files already
 * checked are shared by all these steps.
 */
#include "library/LibraryCheck.h"

#include <QSet>
#include <sys/stat.h>

#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace libcheck {
namespace {

struct ListSpec {
  QByteArray module;
  QByteArray list;
  Page page;
};

// The index lists in the order the main frame reads them, with the page
// that serves their entries.
const std::vector<ListSpec>& lists() {
  using namespace lesson;
  static const std::vector<ListSpec> all = {
      {"listen", kDictationList, Page::Dictation},    {"listen", kExtensiveList, Page::Listening},
      {"grammar", kGrammarKnowledgeList, Page::Text}, {"grammar", kGrammarTestList, Page::Drill},
      {"writing", kWritingGuideList, Page::Text},     {"writing", kWritingSampleList, Page::Exercise},
      {"cloze", kClozeGuideList, Page::Text},         {"cloze", kClozeTestList, Page::Exercise},
      {"reading", kReadingTypeList, Page::Text},      {"reading", kReadingSpeedList, Page::SpeedReading},
      {"reading", kReadingGroupList, Page::Text},     {"reading", kReadingTestList, Page::Exercise},
      {"test", kPaperList, Page::ExamPaper},
  };
  return all;
}

// The guide folder's items: string ids of their captions, which are also
// their lesson names.
constexpr int kGuideItems[] = {61213, 61214, 61215, 61216, 61221, 61219, 61217, 61222};

// Only Text and Exercise pages use module; the other pages have their folder fixed in the path
// functions. An exercise "t1" in "cloze" gives two files, the lesson and its answer key.
std::vector<std::pair<Role, QByteArray>> filesOf(Page page, const QByteArray& module,
                                                 const QByteArray& name) {
  using namespace lesson;
  switch (page) {
    case Page::Text: return {{Role::Lesson, TextLesson(module, name)}};
    case Page::Exercise:
      return {{Role::Lesson, ExerciseLesson(module, name)},
              {Role::AnswerKey, ExerciseAnswerKey(module, name)}};
    case Page::SpeedReading: return {{Role::SpeedPassage, SpeedPassage(name)}};
    case Page::Drill: return {{Role::Drill, Drill(name)}};
    case Page::Vocabulary: return {{Role::WordUnit, WordUnit(name)}};
    case Page::Listening: return {{Role::Recording, ListeningRecording(name)}};
    case Page::Dictation:
      return {{Role::Recording, ListeningRecording(name)}, {Role::Transcript, DictationTranscript(name)}};
    case Page::ExamPaper:
      return {{Role::Paper, PaperText(name)},
              {Role::Recording, PaperRecording(name)},
              {Role::AnswerKey, PaperAnswerKey(name)}};
  }
  return {};
}

QString show(const QByteArray& programText) { return PathForDisplay(programText); }

bool hasLoneLead(const QByteArray& s) {
  // Steps by whole characters, so that the second byte of a pair is not tested as if it were a
  // lead byte.
  for (qsizetype i = 0; i < s.size(); i += cp936::charLength(s, i))
    if (cp936::isLoneLead(s, i)) return true;
  return false;
}

// Good for one run, since the counters and the checked set are not reset. It keeps references, so
// the options and the report must outlive it.
class Walker {
 public:
  Walker(const Options& o, Report& r) : m_opt(o), m_rep(r) {}

  void run() {
    int present = 0;
    for (const ListSpec& l : lists()) present += PathExists(l.list) ? 1 : 0;
    // One list found is enough to go on; the others that are absent then become errors. With none,
    // the walk stops here without adding a problem.
    if (present == 0) {
      m_rep.isLibrary = false;
      return;
    }
    // The guide items and the first-study units are known up front; the
    // lists' entries are added to the total as each list is read.
    m_total = int(std::size(kGuideItems)) + lesson::kLastUnit;
    // With a progress display, the lists are counted first so that its
    // total does not grow as they are read.
    if (m_opt.progress) {
      // Tells readList not to add the same entries to the total again.
      m_counted = true;
      for (const ListSpec& l : lists()) {
        // A list that cannot be read is passed over here, because readList reports it in the walk
        // itself.
        try {
          const QList<QByteArray> entries = ReadIndexList(l.list);
          m_total += int(entries.size());
          if (l.list == lesson::kReadingSpeedList)
            for (const QByteArray& g : entries) m_total += int(ReadIndexList(lesson::SpeedSubList(g)).size());
        } catch (const FileError&) {
        }
      }
    }
    Problem where;
    where.module = "guider";
    for (int id : kGuideItems) {
      where.entry = cp936::fromText(LoadString(id));
      entry(Page::Text, where);
    }
    for (const ListSpec& l : lists()) readList(l);
    units();
    Problem sound;
    // These go straight to file, so they count as files but not as entries, and they do not
    // advance the progress.
    for (const char* s : {"excellnt.wav", "error.wav"}) {
      sound.entry = s;
      file(Role::Sound, s, sound);
    }
  }

 private:
  // Takes the problem by value, so that the caller can go on using its own copy as the template
  // for the next one.
  void add(Problem p, Severity s, const QString& kind, const QString& message) {
    p.severity = s;
    p.kind = kind;
    p.message = message;
    m_rep.problems.push_back(std::move(p));
  }

  // The total can fall short of the steps taken, for instance when the count missed a list. Step
  // 120 of a total of 118 is then shown as 120 of 120.
  void tick() {
    ++m_done;
    if (m_opt.progress) m_opt.progress(m_done, std::max(m_done, m_total));
  }

  // An index list: false when it cannot be read (reported).
  bool readList(const ListSpec& l) { return readList(l.module, l.list, l.page); }

  // Calls itself for the sub-list of each speed-reading group. An unreadable list is one error and
  // does not stop the walk.
  bool readList(const QByteArray& module, const QByteArray& list, Page page) {
    Problem where;
    where.module = module;
    where.list = list;
    where.path = list;
    QList<QByteArray> entries;
    try {
      entries = ReadIndexList(list);
    } catch (const FileError& e) {
      const QString kind = e.cause() == FileCause::FileNotFound || e.cause() == FileCause::BadPath
                               ? QStringLiteral("missing-list")
                               : QStringLiteral("unreadable");
      add(where, Severity::Error, kind, LoadString(IDS_LIBCHECK_START_FAILS).arg(e.message()));
      return false;
    }
    ++m_rep.lists;
    if (!m_counted) m_total += int(entries.size());
    QHash<QByteArray, int> seen;
    for (int i = 0; i < entries.size(); ++i) {
      where.line = i + 1;
      where.entry = entries[i];
      where.path.clear();
      if (entries[i].isEmpty()) {
        add(where, Severity::Error, QStringLiteral("blank"), LoadString(IDS_LIBCHECK_BLANK_ENTRY));
        // Skipped lines still tick, because the total was taken from the full number of entries.
        tick();
        continue;
      }
      const auto it = seen.constFind(entries[i]);
      if (it != seen.constEnd()) {
        add(where, Severity::Warning, QStringLiteral("duplicate"),
            LoadString(IDS_LIBCHECK_DUPLICATE).arg(*it));
        tick();
        continue;
      }
      seen.insert(entries[i], i + 1);
      // Groups never reach entry, so they are not counted as entries; only the passages in their
      // sub-lists are. The page passed in for this list goes unused for the same reason.
      if (list == lesson::kReadingSpeedList) {
        // A group node: its sub-list names the passages.
        tick();
        readList(module, lesson::SpeedSubList(entries[i]), Page::SpeedReading);
        continue;
      }
      entry(page, where);
    }
    return true;
  }

  // A name with half a character is reported, but its files are still looked up, so one entry can
  // yield several problems.
  void entry(Page page, const Problem& where) {
    ++m_rep.entries;
    if (hasLoneLead(where.entry))
      add(where, Severity::Error, QStringLiteral("invalid-gbk"), LoadString(IDS_LIBCHECK_HALF_GBK));
    for (const auto& [role, path] : filesOf(page, where.module, where.entry)) file(role, path, where);
    tick();
  }

  // Returns whether the file exists as a regular file.
  bool file(Role role, const QByteArray& path, Problem where, bool quietMissing = false) {
    // Counts lookups, so a missing file or one named by two entries counts each time.
    ++m_rep.files;
    where.path = path;
    const MappedPath m = MapPath(path);
    if (!m.ok()) {
      add(where, Severity::Error, QStringLiteral("leaves-library"),
          LoadString(IDS_LIBCHECK_OUTSIDE).arg(RoleText(role), show(path)));
      return false;
    }
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes the test below.
    if (::stat(m.native.constData(), &st) != 0) {
      if (!quietMissing)
        add(where, Severity::Error, QStringLiteral("missing-file"),
            LoadString(IDS_LIBCHECK_MISSING).arg(RoleText(role), show(path)));
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      add(where, Severity::Error, QStringLiteral("not-a-file"),
          LoadString(IDS_LIBCHECK_NOT_A_FILE).arg(RoleText(role), show(path)));
      return false;
    }
    // An inexact match is only a warning: the file was found, and its content is still checked.
    if (m.match != PathMatch::Exact) {
      where.found = m.native;
      const bool raw = m.match == PathMatch::RawBytes;
      add(where, Severity::Warning, raw ? QStringLiteral("raw-match") : QStringLiteral("case-match"),
          LoadString(IDS_LIBCHECK_FOUND_ONLY)
              .arg(RoleText(role), show(path),
                   raw ? LoadString(IDS_LIBCHECK_BY_RAW_BYTES) : LoadString(IDS_LIBCHECK_IGNORING_CASE),
                   QString::fromUtf8(m.native)));
    }
    // Keyed by the native path, so a recording named by both the listening and the dictation list
    // has its content checked once. The checks above still run for each entry, so each gets its
    // own problems.
    if (m_checked.contains(m.native)) return true;
    m_checked.insert(m.native);
    if (!m_opt.content) return true;
    FileToCheck f{role, path, m.native, where};
    QByteArray data;
    // Recordings and sounds reach the content check with empty data; it has to use the path in f
    // if it wants their bytes.
    if (role != Role::Recording && role != Role::Sound) {
      try {
        data = ReadWholeFile(path);
      } catch (const FileError& e) {
        add(where, Severity::Error, QStringLiteral("unreadable"), e.message());
        // Still true, because the result tells whether the file exists, not whether it could be
        // read.
        return true;
      }
    }
    m_opt.content(f, data, m_rep);
    return true;
  }

  void units() {
    Problem where;
    where.module = "words";
    // Indexed by unit number, so slot 0 stays unused.
    std::vector<bool> present(lesson::kLastUnit + 1, false);
    for (int n = lesson::kFirstUnit; n <= lesson::kLastUnit; ++n) {
      const MappedPath m = MapPath(lesson::WordUnit(lesson::UnitName(n)));
      struct stat st;
      present[n] = m.ok() && ::stat(m.native.constData(), &st) == 0;
    }
    // Finds the last unit present, to tell gaps from a missing tail. With units 1 to 40 and 42
    // present, last is 42: unit 41 is reported as a missing file, while 43 to 93 are only summed
    // up as 51 missing units from 43 on. With no unit present, last stays 0 and the tail is all
    // 93.
    int last = 0;
    for (int n = lesson::kFirstUnit; n <= lesson::kLastUnit; ++n)
      if (present[n]) last = n;
    for (int n = lesson::kFirstUnit; n <= lesson::kLastUnit; ++n) {
      if (n > last) {
        // Tail units skip entry, so the file count and the progress are advanced here to stay in
        // step with the total.
        ++m_rep.files;
        tick();
        continue;
      }
      where.entry = lesson::UnitName(n);
      entry(Page::Vocabulary, where);
    }
    if (last < lesson::kLastUnit) {
      m_rep.missingTailUnits = lesson::kLastUnit - last;
      m_rep.firstMissingTailUnit = last + 1;
    }
  }

  const Options& m_opt;
  Report& m_rep;
  QSet<QByteArray> m_checked;
  int m_done = 0;
  int m_total = 0;
  bool m_counted = false;
};

}  // namespace

int Report::errors() const {
  int n = 0;
  for (const Problem& p : problems) n += p.severity == Severity::Error ? 1 : 0;
  return n;
}

// Whatever is not an error counts as a warning, so the two figures always add up to the number of
// problems.
int Report::warnings() const { return int(problems.size()) - errors(); }

Report CheckLibrary(const Options& options) {
  Report r;
  Walker(options, r).run();
  return r;
}

QString SeverityText(Severity s) {
  return s == Severity::Error ? LoadString(IDS_LIBCHECK_ERROR) : LoadString(IDS_LIBCHECK_WARNING);
}

QString RoleText(Role r) {
  switch (r) {
    case Role::IndexList: return LoadString(IDS_ROLE_INDEX_LIST);
    case Role::Lesson: return LoadString(IDS_ROLE_LESSON);
    case Role::AnswerKey: return LoadString(IDS_ROLE_ANSWER_KEY);
    case Role::Transcript: return LoadString(IDS_ROLE_TRANSCRIPT);
    case Role::Paper: return LoadString(IDS_ROLE_PAPER);
    case Role::SpeedPassage: return LoadString(IDS_ROLE_SPEED_PASSAGE);
    case Role::Drill: return LoadString(IDS_ROLE_DRILL);
    case Role::WordUnit: return LoadString(IDS_ROLE_WORD_UNIT);
    case Role::Recording: return LoadString(IDS_ROLE_RECORDING);
    case Role::Sound: return LoadString(IDS_ROLE_SOUND);
  }
  return {};
}

}  // namespace libcheck
