// dravik-check run as a process: the dictation subcommand on plain-text and
// RTF files in UTF-8 and GBK, its JSON, and its errors.
#include <gtest/gtest.h>

#include <QProcess>

#include "library/DictationCheck.h"
#include "testutil.h"

namespace {

// The code stays -1 unless the process ends normally, so a crash, a failed start or a timeout
// cannot pass for one of the exit statuses the tests expect.
struct Outcome {
  int code = -1;
  QString out, err;
};

Outcome Check(const QStringList& args) {
  QProcess p;
  // Arguments go as a list with no shell between, so spaces and Chinese characters in paths need
  // no quoting.
  p.start(QStringLiteral(DRAVIK_CHECK), args);
  Outcome r;
  // False covers both a failed start and 30 seconds without an end. In the second case QProcess's
  // destructor kills the child on return.
  if (!p.waitForFinished(30000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Each test gets its own fixture object and so a fresh folder. Paths are passed in absolute form
// and come back unchanged in the tool's error messages, which lets a test compare those exactly.
class DravikCheckTest : public ::testing::Test {
 protected:
  QString path(const QString& rel) const { return lib.root() + QChar('/') + rel; }
  TempLibrary lib;
};

// The figures by hand: of six words "the", "cat", "on" and "mat" are right, 4/6 = 66.7%. "sat" and
// the second "the" are missed, "sit" and "please" are extra. The pair sat/sit counts in both
// missed and extra but is one error, so the error rate is (2 + 2 - 1) / 6 = 50.0%.
TEST_F(DravikCheckTest, DictationPrintsTheMarkedTranscriptAndTheFigures) {
  lib.write(QStringLiteral("t.txt"), QStringLiteral("The cat sat on the mat.\n").toUtf8());
  lib.write(QStringLiteral("typed.txt"), QByteArray("the cat sit on mat please"));
  const Outcome r =
      Check({QStringLiteral("dictation"), path(QStringLiteral("t.txt")), path(QStringLiteral("typed.txt"))});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral(
                       "The cat [~sat→sit~] on [-the-] mat {+please+}.\n\n"
                       "正确率 66.7%，词错误率 50.0%：原文 6 词，听对 4，漏听 2（其中拼错 1），多写 2\n"));
  EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(DravikCheckTest, DictationJsonFromRtfAndGbkMatchesTheModule) {
  // A GBK RTF transcript with an English line and its Chinese translation,
  // and typed texts in GBK, in UTF-8 with a byte order mark, and as RTF.
  lib.write(QStringLiteral("课文.rtf"),
            "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 "
            "Good morning, everyone.\\par " +
                gbk("大家早上好。") + "\\par}");
  lib.write(QStringLiteral("gbk.txt"), gbk("Good moning everyone 大家早上"));
  lib.write(QStringLiteral("bom.txt"), "\xEF\xBB\xBFgood morning");
  lib.write(QStringLiteral("typed.rtf"), "{\\rtf1\\ansi good morning every one\\par}");
  // The text the tool has to get out of the RTF file: the first \par becomes the line break, and
  // the GBK bytes become the Chinese line.
  const QString transcript = QStringLiteral("Good morning, everyone.\n大家早上好。");
  struct Row {
    const char* file;
    QString typedText;
  } rows[] = {
      {"gbk.txt", QStringLiteral("Good moning everyone 大家早上")},
      {"bom.txt", QStringLiteral("good morning")},
      {"typed.rtf", QStringLiteral("good morning every one")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    // The flag comes last here and before the files in the hand-counted run below, so both
    // positions are covered.
    const Outcome r = Check({QStringLiteral("dictation"), path(QStringLiteral("课文.rtf")),
                             path(QString::fromUtf8(row.file)), QStringLiteral("--json")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The expected line comes from the same comparison module, called in-process on text that is
    // already decoded. These rows therefore test the reading of the files and the output, not the
    // arithmetic; the literal figures after the loop pin that down. The tool ends its JSON with a
    // newline, hence the one added.
    const QByteArray expected = dictation::Json(dictation::Compare(transcript, row.typedText).figures) + "\n";
    EXPECT_EQ(r.out.toUtf8(), expected);
  }
  // The first row by hand: 8 words (the Chinese ones count), one misspelled, one missed.
  const Outcome r = Check({QStringLiteral("dictation"), QStringLiteral("--json"),
                           path(QStringLiteral("课文.rtf")), path(QStringLiteral("gbk.txt"))});
  EXPECT_EQ(r.out,
            QStringLiteral("{\"words\": 8, \"correct\": 6, \"missing\": 2, \"extra\": 1, \"misspelled\": 1, "
                           "\"wer\": 0.25, \"accuracy\": 0.75}\n"));
}

TEST_F(DravikCheckTest, EmptyTranscriptSaysSo) {
  // A file of zero bytes, not even an RTF header: it counts as an empty transcript, not as an
  // unreadable file, so the exit code is 0.
  lib.write(QStringLiteral("empty.rtf"), QByteArray());
  lib.write(QStringLiteral("typed.txt"), QByteArray("hello"));
  Outcome r = Check(
      {QStringLiteral("dictation"), path(QStringLiteral("empty.rtf")), path(QStringLiteral("typed.txt"))});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("原文是空的"))) << r.out.toStdString();
  r = Check({QStringLiteral("dictation"), path(QStringLiteral("empty.rtf")),
             path(QStringLiteral("typed.txt")), QStringLiteral("--json")});
  // With no words to divide by, both ratios are null instead of a number, while the one typed word
  // still counts as extra.
  EXPECT_EQ(r.out,
            QStringLiteral("{\"words\": 0, \"correct\": 0, \"missing\": 0, \"extra\": 1, \"misspelled\": 0, "
                           "\"wer\": null, \"accuracy\": null}\n"));
}

// Exit code 1 means a file could not be read, 2 that the command line was wrong. In the table's
// cases the message goes to standard error and standard output stays empty, so a script reading
// the output gets no half result.
TEST_F(DravikCheckTest, UnreadableFilesAndBadArgumentsFail) {
  lib.write(QStringLiteral("t.txt"), QByteArray("one two"));
  // A folder exists but cannot be read as a file, so it must give the access message and not the
  // one for a missing file.
  lib.mkdir(QStringLiteral("folder"));
  struct Row {
    QStringList args;
    int code;
    QString err;
  } rows[] = {
      {{QStringLiteral("dictation"), path(QStringLiteral("缺少.txt")), path(QStringLiteral("t.txt"))},
       1,
       QStringLiteral("dravik-check: 没有找到 %1。\n").arg(path(QStringLiteral("缺少.txt")))},
      {{QStringLiteral("dictation"), path(QStringLiteral("t.txt")), path(QStringLiteral("folder"))},
       1,
       QStringLiteral("dravik-check: 对 %1 的存取被拒绝。\n").arg(path(QStringLiteral("folder")))},
      {{QStringLiteral("dictation"), path(QStringLiteral("t.txt"))},
       2,
       QStringLiteral("usage: dravik-check dictation TRANSCRIPT TYPED [--json]\n")},
      {{QStringLiteral("dictation"), path(QStringLiteral("t.txt")), path(QStringLiteral("t.txt")),
        QStringLiteral("--xml")},
       2,
       QStringLiteral("usage: dravik-check dictation TRANSCRIPT TYPED [--json]\n")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.join(' ').toStdString());
    const Outcome r = Check(row.args);
    EXPECT_EQ(r.code, row.code);
    EXPECT_EQ(r.err, row.err);
    EXPECT_TRUE(r.out.isEmpty());
  }
  // These last two calls check only part of the message, so the rest of the usage text can grow,
  // for instance with a new subcommand, without breaking them.
  const Outcome none = Check({});
  EXPECT_EQ(none.code, 2);
  EXPECT_TRUE(none.err.contains(QStringLiteral("dictation TRANSCRIPT TYPED [--json]")));
  const Outcome unknown = Check({QStringLiteral("nothing")});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("dravik-check: no subcommand nothing\n")));
}

}  // namespace
