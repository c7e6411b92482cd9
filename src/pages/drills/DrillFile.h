#pragma once
// Multiple-choice drill files: 30 questions of 6 lines each (question text,
// answer key, options A to D), GBK, no header.
#include <QByteArray>
#include <array>

struct DrillQuestion {
  QByteArray text;
  QByteArray answer;  // blanks removed; the right option is "A", "B", "C" or "D"
  std::array<QByteArray, 4> options;
};

constexpr int kDrillQuestions = 30;
constexpr int kDrillLinesPerQuestion = 6;

using DrillSet = std::array<DrillQuestion, kDrillQuestions>;

// Reads the content of a drill file. Question n takes lines 6n-5 to 6n;
// fields past the end of a short file are empty, lines after 180 are ignored,
// and every space (code 32) is removed from the answer key.
DrillSet ParseDrill(const QByteArray& data);

// The number of questions the file holds: those whose first line is in it
// (a question cut short counts), at most 30. Questions after them are not
// present in the drill.
int DrillQuestionsPresent(const QByteArray& data);

// True when picking the option of letter (0 = A .. 3 = D) answers question q:
// its answer key equals the letter byte for byte.
bool IsRightOption(const DrillQuestion& q, int letter);
// The letter of the right option, or -1 when the key names none.
int RightOption(const DrillQuestion& q);
