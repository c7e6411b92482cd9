#pragma once
// A content library checked as the program would meet it: every index list
// the main frame reads, every entry of each, and the files that the page
// serving the entry opens, through the program's own readers (ReadIndexList)
// and path rules (lesson paths, MapPath). What is inside each file (RTF,
// drill, word unit, recording) is judged by checkers that the caller gives,
// since those readers live in the layers above this one.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace libcheck {

enum class Severity { Error, Warning };

// What a file is to the page that opens it.
enum class Role {
  IndexList,     // an index list or a speed-training sub-list (start-up fails without it)
  Lesson,        // an RTF lesson of a text or exercise page
  AnswerKey,     // an exercise's or a past paper's answer key
  Transcript,    // a dictation transcript
  Paper,         // a past paper's text
  SpeedPassage,  // a speed-reading passage
  Drill,         // a multiple-choice drill file
  WordUnit,      // a word-list unit
  Recording,     // an MP3 recording
  Sound,         // a feedback sound of the drills
};

// The page kind of a module's entries, as the routing gives them.
enum class Page { Text, Exercise, SpeedReading, Drill, Vocabulary, Listening, Dictation, ExamPaper };

struct Problem {
  Severity severity = Severity::Error;
  QString kind;       // a short code: missing-list, missing-file, leaves-library, ...
  QByteArray module;  // the module folder ("listen", "grammar"...); empty for the library itself
  QByteArray list;    // the index list's program path; empty for fixed entries
  int line = 0;       // the entry's line in the list, from 1; 0 for none
  QByteArray entry;   // the entry's lesson name
  QByteArray path;    // the file's program path
  QByteArray found;   // the Linux file actually found, for inexact matches
  QString message;    // what a teacher reads
};

// One file that exists and is to be judged by a checker.
struct FileToCheck {
  Role role;
  QByteArray path;    // program path
  QByteArray native;  // Linux path, relative to the library
  Problem where;      // module, list, line and entry filled in
};

// A recording that opened, with its length.
struct RecordingLength {
  QByteArray path;
  double seconds = 0;
};

struct Report {
  std::vector<Problem> problems;
  std::vector<RecordingLength> recordings;
  int lists = 0;          // index lists read
  int entries = 0;        // entries checked
  int files = 0;          // files looked for
  bool isLibrary = true;  // false when none of the index lists is there
  // First-study units ("Vexa_n") missing from the end of the range, which
  // libraries often leave out: counted, not listed as problems.
  int missingTailUnits = 0;
  int firstMissingTailUnit = 0;
  int errors() const;
  int warnings() const;
};

// Judges the content of one file: appends problems (with the FileToCheck's
// where filled in) to the report. May be empty.
using Checker = std::function<void(const FileToCheck& file, const QByteArray& data, Report& report)>;

struct Options {
  Checker content;  // called for every file found, with its bytes (recordings: no bytes)
  // Called after each entry with the number done and the total known so far.
  std::function<void(int done, int total)> progress;
};

// Checks the library in the working directory.
Report CheckLibrary(const Options& options);

// The text of a severity and a role, for reports.
QString SeverityText(Severity s);
QString RoleText(Role r);

}  // namespace libcheck
