// Agreement with LibreOffice: for every fixture NAME.rtf, the reader's text
// equals LibreOffice's text of the same file (NAME.lo.txt, made by
// fixtures/regenerate.sh). Only line ends and whitespace at the ends of lines
// and at the end of the text are normalised: LibreOffice writes CR LF and
// ends its text with a line end.
//
// Where LibreOffice reads a file wrongly, NAME.expected.txt beside it holds
// the right text, and the reader must give that instead; fixtures/README.md
// says for each such file what LibreOffice gets wrong.
#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "rtf/rtfreader.h"

namespace {

QString fixtureDir() {
  return qEnvironmentVariable("DRAVIK_SOURCE_DIR", DRAVIK_SOURCE_DIR_DEFAULT) + "/tests/rtf/fixtures";
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString normalised(QString s) {
  s.replace("\r\n", "\n");
  QStringList lines = s.split(u'\n');
  for (QString& l : lines) {
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
  }
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines.join(u'\n');
}

TEST(LibreOfficeAgreement, EveryFixtureReadsAsLibreOfficeReadsIt) {
  const QDir dir(fixtureDir());
  const QStringList files = dir.entryList({"*.rtf"}, QDir::Files, QDir::Name);
  ASSERT_GE(files.size(), 6) << dir.path().toStdString();
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    const QByteArray rtf = readAll(dir.filePath(f));
    QByteArray lo = readAll(dir.filePath(f.chopped(4) + ".expected.txt"));
    if (lo.isEmpty()) lo = readAll(dir.filePath(f.chopped(4) + ".lo.txt"));
    ASSERT_FALSE(lo.isEmpty()) << "no expected or LibreOffice text beside " << f.toStdString();
    const QString ours = rtf::PlainText(rtf);
    EXPECT_EQ(normalised(ours).toStdString(), normalised(QString::fromUtf8(lo)).toStdString());
    // The box shows the same text as the plain-text reader gives.
    QTextDocument doc;
    rtf::ReadIntoDocument(rtf, doc);
    EXPECT_EQ(rtf::DocumentText(doc), ours);
  }
}

}  // namespace
