#pragma once
// A user's study history: one event a line in the user folder's
// "history.txt", appended as the user works and never rewritten. A line is
//
//   <seconds since 1970, UTC> TAB <kind> TAB <page> TAB <lesson> TAB <a> TAB <b> TAB <c> LF
//
// with the page and lesson as GBK bytes in which a control byte or "%" is
// written as "%XX" (neither can be part of a GBK double-byte character, so
// the escape is byte for byte). What a, b and c hold depends on the kind:
//
//   drill      right, wrong, not answered
//   dictation  accuracy (0 to 1), words of the transcript, words right
//   speed      chosen rate, reached rate (words a minute)
//   words      cards seen, words spoken
//   sheet      (nothing; the page says which kind of sheet)
//   listen     seconds listened
//
// Each append is one write of a whole line, flushed to the disk, after a line
// end when the file's last line had none (a kill in the middle of an append),
// so a torn line never swallows the next event. The reader skips every line
// it cannot parse and says how many it skipped.
#include <QByteArray>
#include <QList>
#include <cstdint>

namespace history {

enum class Kind : uint8_t { Drill, Dictation, Speed, Words, Sheet, Listen };

struct Event {
  qint64 time = 0;  // seconds since 1970, UTC
  Kind kind = Kind::Sheet;
  QByteArray page;    // the module folder of the page ("reading", "test", "listen", ...)
  QByteArray lesson;  // GBK, as the index list names it
  double a = 0, b = 0, c = 0;

  // The result as a fraction from 0 to 1 where the kind has one: the share of
  // a drill's questions answered right, a dictation's accuracy, the reached
  // rate against the chosen one (at most 1); negative for the other kinds.
  double Score() const;
};

// Factories for the events the pages record, stamped with the current time.
Event DrillEvent(const QByteArray& lesson, int right, int wrong, int unanswered);
Event DictationEvent(const QByteArray& lesson, double accuracy, int words, int correct);
Event SpeedEvent(const QByteArray& lesson, int chosenRate, int reachedRate);
Event WordsEvent(const QByteArray& unit, int cardsSeen, int wordsSpoken);
Event SheetEvent(const QByteArray& page, const QByteArray& lesson);
Event ListenEvent(const QByteArray& page, const QByteArray& lesson, double seconds);

// The kind's name in the file ("drill", "dictation", ...).
QByteArray KindName(Kind kind);

// One line of the file for e, with its line end.
QByteArray FormatLine(const Event& e);

struct ReadResult {
  QList<Event> events;  // in file order
  int skipped = 0;      // lines that were not events (torn, garbage)
};
// Parses a whole file's content. A last line without a line end is torn
// (cut by a kill) unless it parses.
ReadResult Parse(const QByteArray& data);

// The history file of a user: user + "_Folder\history.txt".
QByteArray HistoryPath(const QByteArray& user);

// Reads the user's history; a missing file is an empty history. Throws
// FileError when the file is there but cannot be read.
ReadResult Read(const QByteArray& user);

// Appends e to the user's history. Throws FileError (the caller decides
// whether to report it: a study action never fails because its record did).
void Append(const QByteArray& user, const Event& e);

// Appends e when a user is signed in, and swallows a file error: the history
// is a record of the study, never a reason for a study action to fail.
void Record(const QByteArray& user, const Event& e) noexcept;

}  // namespace history
