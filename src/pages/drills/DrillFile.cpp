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

bool IsRightOption(const DrillQuestion& q, int letter) {
  if (letter < 0 || letter > 3) return false;
  const char key[2] = {char('A' + letter), 0};
  return q.answer == QByteArray(key);
}
