/*
 * Parses the embedded string resource into a hash on the first lookup and answers from it
 * afterwards. A line holds a decimal id, a tab and UTF-8 text; lines without a valid id are
 * skipped.
 */
#include "platform/strings.h"

#include <QFile>
#include <QHash>

namespace {

QHash<int, QString> loadTable() {
  QHash<int, QString> table;
  QFile f(":/res/strings.txt");
  if (!f.open(QIODevice::ReadOnly)) return table;
  const QList<QByteArray> lines = f.readAll().split('\n');
  for (const QByteArray& raw : lines) {
    QByteArray line = raw;
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    if (tab <= 0) continue;
    bool ok = false;
    const int id = line.left(tab).toInt(&ok);
    if (!ok) continue;
    QString text = QString::fromUtf8(line.mid(tab + 1));
    // The file writes a line break as a backslash and an n, since a real one would end the entry.
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    // A repeated id replaces the earlier text.
    table.insert(id, text);
  }
  return table;
}

}  // namespace

QString LoadString(int id) {
  static const QHash<int, QString> table = loadTable();
  return table.value(id);
}
