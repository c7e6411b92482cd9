#pragma once
// What the study-record window shows, computed from a user's history and the
// catalogue: study days, the series of the charts, the lessons not yet
// touched in each module, the weakest last results, and the CSV export.
// Plain code; the window (StudyRecordWnd) only draws it.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include "app/Catalogue.h"
#include "library/StudyHistory.h"

// The study page that serves an event's lesson (a StudyPage), or kNoPage.
int StudyPageOfEvent(const history::Event& e);

// A lesson as the window lists it: the page that opens it and its name.
struct StudyLesson {
  int page = -1;
  QByteArray lesson;  // GBK
  bool operator==(const StudyLesson& o) const { return page == o.page && lesson == o.lesson; }
};

// One module of the catalogue with every lesson it offers.
struct StudyModule {
  QString name;  // e.g. "语法 · 练习"
  QList<StudyLesson> lessons;
};

// The modules of a catalogue: each tree root with its entries (and the
// speed-training groups' entries), the word units, the past papers.
QList<StudyModule> ModulesOfCatalogue(const Catalogue& c);

struct DayActivity {
  int events = 0;
  double minutes = 0;  // minutes listened
};

struct WeakLesson {
  StudyLesson lesson;
  double score = 0;  // 0 to 1
  qint64 time = 0;
};

struct StudyRecord {
  int eventCount = 0;
  int skipped = 0;
  QMap<QDate, DayActivity> days;     // local dates with any event
  QList<QPointF> drillScores;        // x: msecs since 1970, y: percent right
  QList<QPointF> dictationAccuracy;  // percent
  QList<QPointF> chosenRates;        // words a minute
  QList<QPointF> reachedRates;
  QList<StudyModule> untouched;  // per module, the lessons without any event
  QList<WeakLesson> weakest;     // at most five, weakest first
};

StudyRecord ComputeStudyRecord(const history::ReadResult& h, const QList<StudyModule>& modules);

// The history as CSV (GBK, like the program's other files): a header, then
// one row per event with its local time, kind, page, lesson, score and figures.
QByteArray HistoryCsv(const QList<history::Event>& events);

// The name of a study page for the window ("语法练习", "听写", ...).
QString StudyPageName(int page);
