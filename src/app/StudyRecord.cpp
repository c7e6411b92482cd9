/*
 * Reduces a user's history and the catalogue to plain figures for display and export.
 * ModulesOfCatalogue lists the lessons on offer, and ComputeStudyRecord walks the events once,
 * then compares those lessons with what the events touched. Both sides identify a lesson by its
 * page and name, so StudyPageOfEvent has to agree with the pages ModulesOfCatalogue assigns;
 * otherwise a studied lesson would still be listed as untouched.
 */
#include "app/StudyRecord.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "app/Routing.h"
#include "library/LessonPaths.h"
#include "platform/codepage.h"
#include "platform/strings.h"

// Sheet and Listen events come from several pages, so their page tag decides. Note that "listen"
// belongs to the dictation page and "extensive" to the listening page. An unknown tag gives
// kNoPage.
int StudyPageOfEvent(const history::Event& e) {
  using history::Kind;
  switch (e.kind) {
    case Kind::Drill: return kDrillPage;
    case Kind::Dictation: return kDictationPage;
    case Kind::Speed: return kSpeedReadingPage;
    case Kind::Words: return kVocabularyPage;
    case Kind::Sheet:
    case Kind::Listen:
      if (e.page == "reading") return kReadingExercisePage;
      if (e.page == "cloze") return kClozeExercisePage;
      if (e.page == "writing") return kWritingExercisePage;
      if (e.page == "test") return kExamPaperPage;
      if (e.page == "listen") return kDictationPage;
      if (e.page == "extensive") return kListeningPage;
      return kNoPage;
  }
  return kNoPage;
}

QString StudyPageName(int page) {
  switch (page) {
    case kGuideTextPage: return LoadString(IDS_PAGE_GUIDE);
    case kVocabularyPage: return LoadString(IDS_PAGE_WORDS);
    case kListeningPage: return LoadString(IDS_PAGE_LISTENING);
    case kSpeedReadingPage: return LoadString(IDS_PAGE_SPEED_READING);
    case kDrillPage: return LoadString(IDS_PAGE_DRILL);
    case kGrammarTextPage: return LoadString(IDS_PAGE_GRAMMAR);
    case kWritingTextPage: return LoadString(IDS_PAGE_WRITING);
    case kClozeTextPage: return LoadString(IDS_PAGE_CLOZE);
    case kReadingGroupPage: return LoadString(IDS_PAGE_READING_GROUPS);
    case kReadingTypePage: return LoadString(IDS_PAGE_READING_TYPES);
    case kExamPaperPage: return LoadString(IDS_PAGE_PAPERS);
    case kReadingExercisePage: return LoadString(IDS_PAGE_READING_EXERCISE);
    case kClozeExercisePage: return LoadString(IDS_PAGE_CLOZE_EXERCISE);
    case kWritingExercisePage: return LoadString(IDS_PAGE_WRITING_EXAMPLE);
    case kDictationPage: return LoadString(IDS_PAGE_DICTATION);
    default: return {};
  }
}

namespace {

QString Caption(int id) { return LoadString(id); }

// Pages whose lessons are worked, not only read: only they can be untouched
// in the sense of the record (a text page leaves no event).
bool PageLeavesEvents(int page) {
  switch (page) {
    case kVocabularyPage:
    case kListeningPage:
    case kSpeedReadingPage:
    case kDrillPage:
    case kExamPaperPage:
    case kReadingExercisePage:
    case kClozeExercisePage:
    case kWritingExercisePage:
    case kDictationPage: return true;
    default: return false;
  }
}

}  // namespace

// The word units come from lesson::UnitNames and the papers from the folder's items; other folders
// give one module per root.
QList<StudyModule> ModulesOfCatalogue(const Catalogue& c) {
  QList<StudyModule> modules;
  for (int f = 0; f < c.folders.size(); ++f) {
    const CatalogueFolder& folder = c.folders[f];
    if (f == kFolderWords) {
      StudyModule m{Caption(folder.captionId), {}};
      for (const QByteArray& unit : lesson::UnitNames()) m.lessons.append({kVocabularyPage, unit});
      modules.append(m);
      continue;
    }
    if (f == kFolderPapers) {
      StudyModule m{Caption(folder.captionId), {}};
      for (const CatalogueItem& item : folder.items) m.lessons.append({kExamPaperPage, item.caption});
      modules.append(m);
      continue;
    }
    for (int r = 0; r < folder.roots.size(); ++r) {
      const int page = SubPage(f, r);
      // This drops text pages as well as roots for which SubPage has no page. Grammar root 0, a
      // text page, is left out, while root 1, the drills, becomes a module.
      if (!PageLeavesEvents(page)) continue;
      const CatalogueRoot& root = folder.roots[r];
      StudyModule m{Caption(folder.captionId) + QStringLiteral(" · ") + Caption(root.captionId), {}};
      for (const QByteArray& e : root.entries) m.lessons.append({page, e});
      for (const CatalogueGroup& g : root.groups)
        for (const QByteArray& e : g.entries) m.lessons.append({page, e});
      modules.append(m);
    }
  }
  return modules;
}

StudyRecord ComputeStudyRecord(const history::ReadResult& h, const QList<StudyModule>& modules) {
  StudyRecord rec;
  rec.eventCount = h.events.size();
  rec.skipped = h.skipped;
  QHash<QByteArray, int> touched;            // page + lesson keys
  QHash<QByteArray, WeakLesson> lastResult;  // last scored event of each lesson
  // The page number is all digits, so the first tab ends it and two different pairs cannot share a
  // key. The same lesson name on two pages counts as two lessons.
  auto key = [](int page, const QByteArray& lesson) { return QByteArray::number(page) + '\t' + lesson; };
  for (const history::Event& e : h.events) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(e.time);
    DayActivity& day = rec.days[when.toLocalTime().date()];
    ++day.events;
    // The event's figure a is in seconds here: 90 adds 1.5 minutes.
    if (e.kind == history::Kind::Listen) day.minutes += e.a / 60.0;
    const double x = double(when.toMSecsSinceEpoch());
    switch (e.kind) {
      case history::Kind::Drill:
        if (e.Score() >= 0) rec.drillScores.append({x, e.Score() * 100});
        break;
      case history::Kind::Dictation: rec.dictationAccuracy.append({x, e.Score() * 100}); break;
      case history::Kind::Speed:
        rec.chosenRates.append({x, e.a});
        rec.reachedRates.append({x, e.b});
        break;
      default: break;
    }
    const int page = StudyPageOfEvent(e);
    // An event without a page has already counted for its day, but it can mark no lesson as
    // touched.
    if (page < 0) continue;
    const QByteArray k = key(page, e.lesson);
    ++touched[k];
    // Each scored event replaces the one before it, so the last in list order wins whatever its
    // time says; h.events must therefore run from oldest to newest. A negative score means the
    // event has none and leaves the earlier result standing.
    if (e.Score() >= 0) lastResult[k] = WeakLesson{{page, e.lesson}, e.Score(), e.time};
  }
  for (const StudyModule& m : modules) {
    StudyModule left{m.name, {}};
    // A lesson listed twice counts once. The keys already taken are looked
    // up in a set: searching the list kept so far would cost the square of
    // the module's length, hours for an index list of a million lines.
    QSet<QByteArray> kept;
    for (const StudyLesson& l : m.lessons) {
      const QByteArray k = key(l.page, l.lesson);
      if (touched.contains(k) || kept.contains(k)) continue;
      kept.insert(k);
      left.lessons.append(l);
    }
    // A module with nothing left is still appended, so this list runs parallel to modules.
    rec.untouched.append(left);
  }
  QList<WeakLesson> results = lastResult.values();
  // Lowest score first, and the more recent result first among equal scores. The hash yields its
  // values in no fixed order, so without the time rule ties would fall at random.
  std::sort(results.begin(), results.end(), [](const WeakLesson& a, const WeakLesson& b) {
    if (a.score != b.score) return a.score < b.score;
    return a.time > b.time;
  });
  // With fewer than five results, mid returns just those.
  rec.weakest = results.mid(0, 5);
  return rec;
}

QByteArray HistoryCsv(const QList<history::Event>& events) {
  // Doubles the quotes inside a field and wraps it in quotes, so a comma or quote in a lesson name
  // cannot split the row: a"b becomes "a""b".
  auto quoted = [](const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  };
  // Rows are appended straight after the header, so the header string must bring its own line end.
  QString out = LoadString(IDS_CSV_HEADER);
  for (const history::Event& e : events) {
    const double score = e.Score();
    QStringList row;
    // The score is a percentage with one decimal, 0.875 giving 87.5, and stays empty for an event
    // without one so that it cannot be taken for zero. The kind name goes in unquoted and so must
    // not contain a comma.
    row << QDateTime::fromSecsSinceEpoch(e.time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        << QString::fromLatin1(history::KindName(e.kind)) << quoted(StudyPageName(StudyPageOfEvent(e)))
        << quoted(cp936::toText(e.lesson)) << (score >= 0 ? QString::number(score * 100, 'f', 1) : QString())
        << QString::number(e.a) << QString::number(e.b) << QString::number(e.c);
    out += row.join(QLatin1Char(',')) + QStringLiteral("\n");
  }
  return cp936::fromText(out);
}
