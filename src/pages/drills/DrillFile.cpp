#include "pages/drills/DrillFile.h"

#include "platform/file.h"

DrillSet ParseDrill(const QByteArray& data) {
  DrillSet set;
  LineReader reader(data);
  // At the end of the file a read yields an empty line.
  auto next = [&reader] {
    QByteArray line;
    if (!reader.ReadLine(line)) line.clear();
    return line;
  };
  for (DrillQuestion& q : set) {
    q.text = next();
    q.answer = next();
    q.answer.replace(' ', QByteArray());
    for (QByteArray& o : q.options) o = next();
  }
  return set;
}

int DrillQuestionsPresent(const QByteArray& data) {
  LineReader reader(data);
  QByteArray line;
  int lines = 0;
  while (lines < kDrillQuestions * kDrillLinesPerQuestion && reader.ReadLine(line)) ++lines;
  return (lines + kDrillLinesPerQuestion - 1) / kDrillLinesPerQuestion;
}

// The letter (0 = A .. 3 = D) of question q's right option, or -1 when its
// key names none.
int RightOption(const DrillQuestion& q) {
  for (int letter = 0; letter < 4; ++letter)
    if (IsRightOption(q, letter)) return letter;
  return -1;
}

bool IsRightOption(const DrillQuestion& q, int letter) {
  if (letter < 0 || letter > 3) return false;
  const char key[2] = {char('A' + letter), 0};
  return q.answer == QByteArray(key);
}
