// dravik-rtf run as a process: --text from the reader alone, the document
// modes through the tool's plugin, and a clear failure when the plugin
// cannot be found.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextDocument>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

// Output is kept as raw bytes, not decoded text, so the comparisons below are byte for byte.
struct Outcome {
  int code = -1;
  QByteArray out, err;
};

Outcome RunTool(const QString& mode, const QString& file, const QString& pluginDir = QString()) {
  QProcess p;
  // setProcessEnvironment replaces the child's whole environment, so the copy starts from the
  // current one and adds the plugin folder only when a test names one.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!pluginDir.isEmpty()) env.insert(QStringLiteral("DRAVIK_PLUGIN_DIR"), pluginDir);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(DRAVIK_RTF), {mode, file});
  Outcome r;
  if (!p.waitForFinished(60000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

QString Fixture(const char* name) {
  return QStringLiteral(DRAVIK_SOURCE_DIR_DEFAULT "/tests/rtf/fixtures/") + QLatin1StringView(name);
}

// Failure to open gives empty bytes, which is why the first test asserts that its fixture is not
// empty: otherwise it could compare nothing with nothing.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DravikRtf, EachModeGivesWhatTheReaderGivesInProcess) {
  const QString file = Fixture("lo_word_style_lesson.rtf");
  const QByteArray rtf = Bytes(file);
  ASSERT_FALSE(rtf.isEmpty());
  QTextDocument doc;
  // One document serves both the --html and the --roundtrip expectation, so the tool must load the
  // file just as this call does. --text is checked against the plain-text reader, which needs no
  // document.
  rtf::ReadIntoDocument(rtf, doc);
  const struct {
    const char* mode;
    QByteArray expected;
  } rows[] = {
      {"--text", rtf::PlainText(rtf).toUtf8() + '\n'},
      {"--html", doc.toHtml().toUtf8()},
      {"--roundtrip", rtf::Write(doc)},
  };
  for (const auto& row : rows) {
    const Outcome r = RunTool(QLatin1StringView(row.mode), file);
    EXPECT_EQ(r.code, 0) << row.mode << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, row.expected) << row.mode;
  }
  const Outcome load = RunTool(QStringLiteral("--load"), file);
  EXPECT_EQ(load.code, 0) << load.err.toStdString();
  EXPECT_GT(load.out.trimmed().toDouble(), 100.0) << load.out.toStdString();
}

TEST(DravikRtf, WithoutItsPluginTextStillWorksAndTheOtherModesSaySo) {
  // Pointing the tool at an empty folder hides the plugin without touching the built one.
  QTemporaryDir empty;
  const QString file = Fixture("word_style_lesson.rtf");
  const Outcome text = RunTool(QStringLiteral("--text"), file, empty.path());
  EXPECT_EQ(text.code, 0) << text.err.toStdString();
  EXPECT_EQ(text.out, rtf::PlainText(Bytes(file)).toUtf8() + '\n');
  for (const char* mode : {"--html", "--roundtrip", "--load"}) {
    const Outcome r = RunTool(QLatin1StringView(mode), file, empty.path());
    EXPECT_EQ(r.code, 1) << mode;
    // Empty output with exit code 1 keeps a failed conversion from looking like an empty document.
    EXPECT_TRUE(r.out.isEmpty()) << mode;
    EXPECT_TRUE(r.err.contains("libdravik-rtf-document.so")) << r.err.toStdString();
  }
}

// The font table and the generator group hold words, "Arial" and "x", that are not document text.
// Neither may leak out, leaving just the newline that --text appends.
TEST(DravikRtf, AFileWithoutTextGivesAnEmptyLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("empty.rtf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}}");
  // Closing flushes the buffered bytes to disk before the child process opens the file.
  f.close();
  const Outcome r = RunTool(QStringLiteral("--text"), path);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QByteArray("\n"));
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(DravikRtf, AnUnreadableFileIsSaid) {
  const Outcome r = RunTool(QStringLiteral("--text"), QStringLiteral("/nonexistent/lesson.rtf"));
  EXPECT_EQ(r.code, 1);
  // The whole line is compared, so the path and the system's reason must both be there.
  EXPECT_EQ(r.err,
            QByteArray("dravik-rtf: cannot read /nonexistent/lesson.rtf: No such file or directory\n"));
}

}  // namespace
