// dravik-check library and grades run as processes on libraries made in the
// test: the demo library is clean; a library with one fault of each kind
// gets each reported once, with its file and entry; folders that are no
// library give exit status 2; grades lists the class's work and changes
// nothing.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

#include "library/DictationCheck.h"
#include "library/LibraryFolder.h"
#include "library/StudyHistory.h"
#include "rtf/rtfreader.h"
#include "testutil.h"

namespace {

struct Outcome {
  int code = -1;
  QString out, err;
};

Outcome RunCheck(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(DRAVIK_CHECK), args);
  Outcome r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QJsonObject Json(const Outcome& r) { return QJsonDocument::fromJson(r.out.toUtf8()).object(); }

void append(const TempLibrary& lib, const QString& rel, const QByteArray& bytes) {
  lib.write(rel, lib.read(rel) + bytes);
}

// A digest of every file below root with its content and time, to show that
// nothing changed.
QByteArray digest(const QString& root) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  for (const QString& f : files) {
    h.addData(f.toUtf8());
    QFile file(f);
    if (file.open(QIODevice::ReadOnly)) h.addData(file.readAll());
    struct stat st;
    if (::stat(f.toUtf8().constData(), &st) == 0) h.addData(QByteArray::number(qlonglong(st.st_mtime)));
  }
  return h.result().toHex();
}

}  // namespace

TEST(LibraryCheck, DemoLibraryIsClean) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), true);
  const QByteArray before = digest(lib.root());
  const Outcome text = RunCheck({"library", lib.root()});
  EXPECT_EQ(text.code, 0) << text.out.toStdString() << text.err.toStdString();
  EXPECT_FALSE(text.out.contains(QString::fromUtf8("错误  "))) << text.out.toStdString();
  EXPECT_TRUE(text.out.contains(QString::fromUtf8("0 个错误，0 个警告"))) << text.out.toStdString();
  EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
  const Outcome json = RunCheck({"library", "--json", lib.root()});
  EXPECT_EQ(json.code, 0);
  const QJsonObject o = Json(json);
  EXPECT_EQ(o["problems"].toArray().size(), 0);
  EXPECT_EQ(o["lists"].toInt(), 15);  // 13 lists and the two speed-training sub-lists
  // Every recording opened, with its length.
  const QJsonArray recs = o["recordings"].toArray();
  EXPECT_EQ(recs.size(), 6);
  for (const auto& r : recs)
    EXPECT_GT(r.toObject()["seconds"].toDouble(), 10.0) << r.toObject()["path"].toString().toStdString();
  // Checking changes nothing in the library (no file is created for a missing one).
  EXPECT_EQ(digest(lib.root()), before);
}

TEST(LibraryCheck, OneFaultOfEachKindIsReportedOnceWithItsFileAndEntry) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), true);
  const QString speech = qEnvironmentVariable("DRAVIK_SOURCE_DIR") + "/tests/media/fixtures/speech.mp3";
  // missing-list: start-up would fail.
  QFile::remove(lib.root() + "/cloze/guider.tst");
  // missing-file: an entry without its lesson.
  append(lib, "grammar/knowledge.txt", "Missing Lesson\r\n");
  // leaves-library.
  append(lib, "writing/guider.tst", "..\\..\\outside\r\n");
  // invalid-gbk: half a character; its file exists under the escaped name.
  append(lib, "reading/type.tst", "bad\xfe\r\n");
  auto writeRaw = [&](const QByteArray& rel, const char* text) {
    FILE* fp = std::fopen((lib.root().toUtf8() + "/" + rel).constData(), "wb");
    ASSERT_TRUE(fp);
    std::fputs(text, fp);
    std::fclose(fp);
  };
  writeRaw("reading/bad\xff\xfe.rtf", "{\\rtf1 text}");
  // case-match: only a name in other letter case is there.
  lib.write("reading/Case Lesson.rtf", "{\\rtf1 text}");
  append(lib, "reading/group.tst", "case lesson\r\n");
  // raw-match: a file copied from Windows under its GBK bytes.
  const QByteArray raw = gbk("原始课文");
  writeRaw("grammar/" + raw + ".rtf", "{\\rtf1 text}");
  append(lib, "grammar/knowledge.txt", raw + "\r\n");
  // duplicate.
  append(lib, "cloze/test.tst", gbk("完形练习一") + "\r\n");
  // blank: an empty line in the middle of a list.
  lib.write("listen/Extensive.txt", "\r\n" + lib.read("listen/Extensive.txt"));
  // empty-rtf: a lesson that holds nothing to show.
  lib.write(QString::fromUtf8("grammar/时态.rtf"), "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\par }");
  // not-rtf: a plain-text lesson.
  lib.write(QString::fromUtf8("grammar/Non-finite Verbs.rtf"), "plain text lesson\r\n");
  // short-drill and drill-key.
  QByteArray drill;
  for (int i = 1; i <= 30; ++i)
    drill +=
        "Q" + QByteArray::number(i) + "\r\n" + (i == 7 ? "E" : "A") + "\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n";
  lib.write("grammar/Bad Key.tst", drill);
  lib.write("grammar/Short.tst", drill.left(drill.indexOf("Q6\r\n")));
  append(lib, "grammar/TEST.txt", "Bad Key\r\nShort\r\n");
  // word-count: the first line says one more word than the unit holds.
  QByteArray unit = lib.read("words/Vexa_2.zk");
  const int count = unit.left(unit.indexOf('\r')).toInt();
  lib.write("words/Vexa_2.zk", QByteArray::number(count + 1) + unit.mid(unit.indexOf('\r')));
  // bad-recording: an MP3 that is not one; its transcript is there.
  lib.write("listen/Broken Recording.mp3", QByteArray(4000, 'x'));
  lib.write("listen/Broken Recording.rtf", "{\\rtf1 words}");
  append(lib, "listen/listen.txt", "Broken Recording\r\n");
  ASSERT_TRUE(QFile::exists(speech));
  // missing sound.
  QFile::remove(lib.root() + "/error.wav");
  // not-a-file: a FIFO where an answer key should be.
  QFile::remove(lib.root() + QString::fromUtf8("/reading/阅读练习一_Ans.rtf"));
  ASSERT_EQ(
      ::mkfifo((lib.root() + QString::fromUtf8("/reading/阅读练习一_Ans.rtf")).toUtf8().constData(), 0666),
      0);

  const Outcome r = RunCheck({"library", "--json", lib.root()});
  ASSERT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
  const QJsonArray problems = Json(r)["problems"].toArray();
  struct Expect {
    const char* kind;
    const char* severity;
    QString path;
    QString entry;
  };
  const std::vector<Expect> expected = {
      {"missing-list", "error", "cloze\\guider.tst", ""},
      {"missing-file", "error", "grammar\\Missing Lesson.rtf", "Missing Lesson"},
      {"leaves-library", "error", "writing\\..\\..\\outside.rtf", "..\\..\\outside"},
      {"invalid-gbk", "error", "", QString::fromUtf8("bad")},
      {"case-match", "warning", "reading\\case lesson.rtf", "case lesson"},
      {"raw-match", "warning", QString::fromUtf8("grammar\\原始课文.rtf"), QString::fromUtf8("原始课文")},
      {"duplicate", "warning", "", QString::fromUtf8("完形练习一")},
      {"blank", "error", "", ""},
      {"empty-rtf", "error", QString::fromUtf8("grammar\\时态.rtf"), QString::fromUtf8("时态")},
      {"not-rtf", "warning", "grammar\\Non-finite Verbs.rtf", "Non-finite Verbs"},
      {"short-drill", "error", "grammar\\Short.tst", "Short"},
      {"drill-key", "error", "grammar\\Bad Key.tst", "Bad Key"},
      {"word-count", "error", "words\\Vexa_2.zk", "Vexa_2"},
      {"bad-recording", "error", "listen\\Broken Recording.mp3", "Broken Recording"},
      {"missing-file", "error", "error.wav", "error.wav"},
      {"not-a-file", "error", QString::fromUtf8("reading\\阅读练习一_Ans.rtf"),
       QString::fromUtf8("阅读练习一")},
  };
  std::vector<bool> used(size_t(problems.size()), false);
  for (const Expect& e : expected) {
    SCOPED_TRACE(std::string(e.kind) + " " + e.path.toStdString());
    int matches = 0;
    for (int i = 0; i < problems.size(); ++i) {
      const QJsonObject p = problems[i].toObject();
      if (p["kind"].toString() != QLatin1String(e.kind)) continue;
      if (!e.path.isEmpty() && p["path"].toString() != e.path) continue;
      if (e.path.isEmpty() && !e.entry.isEmpty() && !p["entry"].toString().startsWith(e.entry)) continue;
      ++matches;
      used[size_t(i)] = true;
      EXPECT_EQ(p["severity"].toString(), QLatin1String(e.severity));
      if (!e.entry.isEmpty())
        EXPECT_TRUE(p["entry"].toString().startsWith(e.entry)) << p["entry"].toString().toStdString();
      EXPECT_FALSE(p["message"].toString().isEmpty());
    }
    EXPECT_EQ(matches, 1);
  }
  // Nothing else is reported.
  for (int i = 0; i < problems.size(); ++i)
    EXPECT_TRUE(used[size_t(i)]) << QJsonDocument(problems[i].toObject()).toJson().toStdString();
  // The entries with a list name the list and the line.
  for (const auto& v : problems) {
    const QJsonObject p = v.toObject();
    if (p["kind"] == "duplicate") {
      EXPECT_EQ(p["list"].toString(), "cloze\\test.tst");
      EXPECT_EQ(p["line"].toInt(), 3);
    }
    if (p["kind"] == "case-match") EXPECT_EQ(p["found"].toString(), "reading/Case Lesson.rtf");
  }
  // The text report groups by module and list and ends with the counts.
  const Outcome text = RunCheck({"library", lib.root(), "--no-lengths"});
  EXPECT_EQ(text.code, 1);
  EXPECT_TRUE(
      text.out.contains(QString::fromUtf8("== cloze  cloze\\test.tst\n  警告  第 3 行 “完形练习一”：")))
      << text.out.toStdString();
  EXPECT_TRUE(text.out.contains(QString::fromUtf8("个错误，4 个警告\n"))) << text.out.toStdString();
}

TEST(LibraryCheck, FoldersThatAreNoLibraryGiveExitStatusTwo) {
  TempLibrary lib;
  lib.mkdir("empty");
  lib.write("plain", "x");
  Outcome r = RunCheck({"library", lib.root() + "/empty"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("不是内容库"))) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  r = RunCheck({"library", lib.root() + "/missing"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("没有找到 ") + lib.root() + "/missing"))
      << r.err.toStdString();
  r = RunCheck({"library", lib.root() + "/plain"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("中包含无效的路径。"))) << r.err.toStdString();
  r = RunCheck({"library", "--bogus"});
  EXPECT_EQ(r.code, 2);
}

TEST(Grades, ListsEveryUsersSavedWorkWithDictationFiguresAndWritesNothing) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), false);
  // Two users, the first with a hashed-looking password line, the second
  // with an old clear one: neither may be printed.
  lib.write("user.inf",
            "2\nAnna\n$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\n" + gbk("李明") + "\nsecret-pw\n");
  lib.write("Anna_Folder/reading.tst", gbk("阅读练习一") + "\n");
  lib.write(QString::fromUtf8("Anna_Folder/阅读练习一.rtf"), "{\\rtf1 my answers}");
  lib.write("Anna_Folder/listen.tst", gbk("听写一 校园的早晨") + "\nNever Saved\n");
  lib.write(QString::fromUtf8("Anna_Folder/听写一 校园的早晨.rtf"),
            "{\\rtf1 Good morning, this is the campus}");
  lib.write(QString::fromUtf8("李明_Folder/test.tst"), gbk("模拟试卷一") + "\n");
  lib.write(QString::fromUtf8("李明_Folder/模拟试卷一.rtf"), "{\\rtf1 1. A 2. B}");
  const QByteArray before = digest(lib.root());

  const Outcome r = RunCheck({"grades", lib.root()});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5) << r.out.toStdString();  // header, three rows, total
  EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("用户"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QString::fromUtf8("阅读练习")) && lines[1].startsWith("Anna"));
  EXPECT_TRUE(lines[3].startsWith(QString::fromUtf8("李明")) && lines[3].contains(QString::fromUtf8("真题")));
  EXPECT_FALSE(r.out.contains("Never Saved"));
  EXPECT_FALSE(r.out.contains("secret-pw"));
  EXPECT_FALSE(r.out.contains("argon2"));

  const Outcome csv = RunCheck({"grades", "--csv", lib.root()});
  ASSERT_EQ(csv.code, 0);
  const QStringList rows = csv.out.mid(1).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 4);
  // The dictation row: the figures of the dictation comparison.
  QString dictationRow;
  for (const QString& row : rows)
    if (row.contains(QString::fromUtf8("听写,"))) dictationRow = row;
  const dictation::Figures f =
      dictation::Compare(rtf::PlainText(lib.read(QString::fromUtf8("listen/听写一 校园的早晨.rtf"))),
                         QStringLiteral("Good morning, this is the campus"))
          .figures;
  const QStringList cells = dictationRow.split(',');
  ASSERT_EQ(cells.size(), 11) << dictationRow.toStdString();
  EXPECT_EQ(cells[4], QStringLiteral("%1%").arg(f.accuracy * 100, 0, 'f', 1));
  EXPECT_EQ(cells[5].toInt(), f.words);
  EXPECT_EQ(cells[6].toInt(), f.correct);
  EXPECT_GT(f.words, 10);
  EXPECT_FALSE(csv.out.contains("secret-pw"));
  // Nothing in the library changed.
  EXPECT_EQ(digest(lib.root()), before);
}

// The study history's results stand beside the saved work, and drills, which
// keep no sheet, get rows of their own from the history alone.
TEST(Grades, TheStudyHistoryGivesLastScoresAndDrillRows) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), false);
  lib.write("user.inf", "1\nAnna\nx\n");
  lib.write("Anna_Folder/reading.tst", gbk("阅读练习一") + "\n");
  lib.write(QString::fromUtf8("Anna_Folder/阅读练习一.rtf"), "{\\rtf1 my answers}");
  QByteArray h;
  h += history::FormatLine(history::SheetEvent("reading", gbk("阅读练习一")));
  h += history::FormatLine(history::DrillEvent(gbk("语法练习一"), 12, 18, 0));
  h += history::FormatLine(history::DrillEvent(gbk("语法练习一"), 21, 9, 0));
  h += "a torn li";
  lib.write("Anna_Folder/history.txt", h);
  const QByteArray before = digest(lib.root());

  const Outcome csv = RunCheck({"grades", "--csv", lib.root()});
  ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
  const QStringList rows = csv.out.mid(1).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3) << csv.out.toStdString();  // header, the sheet, the drill
  const QStringList sheet = rows[1].split(',');
  ASSERT_EQ(sheet.size(), 11);
  EXPECT_EQ(sheet[1], QString::fromUtf8("阅读练习一"));
  EXPECT_EQ(sheet[9], QString());  // a sheet has no score
  EXPECT_EQ(sheet[10], QStringLiteral("1"));
  const QStringList drill = rows[2].split(',');
  ASSERT_EQ(drill.size(), 11);
  EXPECT_EQ(drill[1], QString::fromUtf8("语法练习一"));
  EXPECT_EQ(drill[2], QString::fromUtf8("语法练习"));
  EXPECT_EQ(drill[9], QStringLiteral("70%"));  // the last drill: 21 of 30
  EXPECT_EQ(drill[10], QStringLiteral("2"));
  EXPECT_EQ(digest(lib.root()), before);
}

// The installed demo (or any library the program cannot write) keeps the
// users' work in the running user's data folder; grades reads it there and
// changes nothing in either place.
TEST(Grades, ReadsTheWorkOfALibraryThatKeepsItInItsDataFolder) {
  QTemporaryDir top;
  const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS"), oldHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_DIRS", (top.path() + "/share").toUtf8());
  qputenv("XDG_DATA_HOME", (top.path() + "/home-data").toUtf8());
  const QString demo = top.path() + "/share/dravik/demo";
  CopyDemoLibrary(demo, false);
  ASSERT_TRUE(library::KeepsWorkApart(demo));
  EXPECT_TRUE(library::KeptWorkFolder(demo).isEmpty()) << "not used yet";
  const QString data = library::DataFolderFor(demo);
  auto put = [&](const QString& rel, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(data + "/" + rel).path());
    QFile f(data + "/" + rel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  put("user.inf", "1\nAnna\nx\n");
  put("Anna_Folder/reading.tst", gbk("阅读练习一") + "\n");
  put(QString::fromUtf8("Anna_Folder/阅读练习一.rtf"), "{\\rtf1 my answers}");
  EXPECT_EQ(library::KeptWorkFolder(demo), data);
  const QByteArray demoBefore = digest(demo), dataBefore = digest(data);

  const Outcome csv = RunCheck({"grades", "--csv", demo});
  qputenv("XDG_DATA_DIRS", oldDirs);
  qputenv("XDG_DATA_HOME", oldHome);
  ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
  const QStringList rows = csv.out.mid(1).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 2) << csv.out.toStdString();
  EXPECT_TRUE(rows[1].startsWith(QString::fromUtf8("Anna,阅读练习一,阅读练习,"))) << rows[1].toStdString();
  EXPECT_EQ(digest(demo), demoBefore);
  EXPECT_EQ(digest(data), dataBefore);
}
