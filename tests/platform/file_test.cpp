/*
 * Checks how Windows-style names are turned into native paths and how files are then opened, split
 * into lines and saved. Most tests first build a TempLibrary, whose folder is the root that
 * relative names resolve in, so it has to exist before any path is mapped. Failures travel as
 * FileError, with a cause and a message, until WithFileErrorsReported turns them into a message
 * box. Expected values that depend on the disk are read back through the library object, apart
 * from the code under test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <sys/stat.h>
#include <QFile>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "testutil.h"

TEST(Paths, MapsSeparatorsAndGbkComponents) {
  TempLibrary lib;
  lib.write(QString::fromUtf8("listen/听力 1.rtf"), "x");
  const QByteArray name = gbk("听力 1.rtf");
  // The argument holds GBK bytes while the name on disk is UTF-8. Either separator, doubled or
  // mixed, counts as one.
  EXPECT_EQ(MapPath("listen\\" + name).native, QString::fromUtf8("listen/听力 1.rtf").toUtf8());
  EXPECT_EQ(MapPath("listen//" + name).native, QString::fromUtf8("listen/听力 1.rtf").toUtf8());
  EXPECT_EQ(MapPath("listen/\\" + name).native, QString::fromUtf8("listen/听力 1.rtf").toUtf8());
}

TEST(Paths, ExistingComponentsIgnoreCaseThenRawBytes) {
  TempLibrary lib;
  lib.write("grammar/TEST.txt", "a\n");
  lib.write("Tom_Folder/renew.txt", "1\n");
  EXPECT_EQ(MapPath("GRAMMAR\\test.txt").native, "grammar/TEST.txt");
  EXPECT_EQ(MapPath("tom_folder\\RENEW.TXT").native, "Tom_Folder/renew.txt");
  // A folder copied from Windows whose name is stored as GBK bytes.
  const QByteArray raw = gbk("阅读");
  QDir(lib.root()).mkdir(QString());  // no-op, keeps the root
  // The plain system call stores the bytes as given, whereas QDir would encode a QString first.
  ASSERT_EQ(::mkdir((lib.root().toUtf8() + "/" + raw).constData(), 0777), 0);
  EXPECT_EQ(MapPath(raw + "\\a.rtf").native, raw + "/a.rtf");
  // New names are created as composed, in UTF-8.
  EXPECT_EQ(MapPath("new\\" + gbk("新.txt")).native, QString::fromUtf8("new/新.txt").toUtf8());
}

TEST(Paths, NamesLeavingTheRootAreRefused) {
  TempLibrary lib;
  for (const char* p :
       {"\\etc\\passwd", "/etc/passwd", "C:\\x.rtf", "c:x", "reading\\..\\..\\x", "..\\x", ""}) {
    // Absolute names, drive letters with or without a separator, and the empty name are refused.
    // "reading\..\..\x" goes down one level and up two, so it ends above the root.
    EXPECT_FALSE(MapPath(p).ok()) << p;
  }
  // Two dots inside a longer name are not a step upward, and a single dot stays in place.
  EXPECT_TRUE(MapPath("a..b\\c").ok());
  EXPECT_TRUE(MapPath(".\\a").ok());
}

TEST(Files, OpenModesAndCauses) {
  TempLibrary lib;
  lib.write("a.txt", "hello");
  {
    CFile f("a.txt", CFile::modeRead);
    EXPECT_EQ(f.GetLength(), 5);
    EXPECT_EQ(f.ReadToEnd(), "hello");
  }
  {
    // Create without truncating keeps the content; a missing file is made empty.
    CFile f("a.txt", CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate);
    EXPECT_EQ(f.ReadToEnd(), "hello");
    CFile g("b.txt", CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate);
    EXPECT_EQ(g.GetLength(), 0);
  }
  EXPECT_TRUE(lib.exists("b.txt"));
  {
    CFile f("a.txt", CFile::modeCreate | CFile::modeWrite);  // empties it
  }
  EXPECT_EQ(lib.read("a.txt"), "");
}

namespace {

struct OpenErrorRow {
  const char* path;
  unsigned mode;
  FileCause cause;
  QString message;
};

// modeCreate makes a file but not its folder: "missing.txt" lacks just the file, while "nofolder"
// is missing and "plain" is a file used as a folder, so both give BadPath. Messages repeat the
// name as it was passed, backslash included.
const OpenErrorRow kOpenErrorRows[] = {
    {"missing.txt", CFile::modeRead, FileCause::FileNotFound, QString::fromUtf8("没有找到 missing.txt。")},
    {"nofolder\\x.txt", CFile::modeRead | CFile::modeCreate, FileCause::BadPath,
     QString::fromUtf8("nofolder\\x.txt 中包含无效的路径。")},
    {"plain\\x.txt", CFile::modeRead | CFile::modeCreate, FileCause::BadPath,
     QString::fromUtf8("plain\\x.txt 中包含无效的路径。")},
    {"dir", CFile::modeRead, FileCause::AccessDenied, QString::fromUtf8("对 dir 的存取被拒绝。")},
    {"..\\up.txt", CFile::modeRead, FileCause::BadPath, QString::fromUtf8("..\\up.txt 中包含无效的路径。")},
};

}  // namespace

// A file that cannot be opened: the cause and the message of each.
class FileOpenError : public ::testing::TestWithParam<OpenErrorRow> {};

TEST_P(FileOpenError, HasItsCauseAndMessage) {
  TempLibrary lib;
  lib.write("plain", "x");
  lib.mkdir("dir");
  const OpenErrorRow& r = GetParam();
  try {
    CFile f(r.path, r.mode);
    // Reached just when the constructor did not throw; without it a file that opens would let the
    // case pass.
    ADD_FAILURE() << "opened " << r.path;
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), r.cause);
    EXPECT_EQ(e.message(), r.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FileOpenError, ::testing::ValuesIn(kOpenErrorRows),
                         [](const ::testing::TestParamInfo<OpenErrorRow>& i) {
                           // GoogleTest wants unique names of letters, digits and underscores,
                           // which these paths are not, so the index goes in too.
                           return CaseName(i.index, i.param.path);
                         });

TEST(Files, ReportedInAStopBox) {
  MessageRecorder rec;
  // The FileError does not leave the wrapper: it becomes one recorded message and a false result.
  EXPECT_FALSE(WithFileErrorsReported([] { ReadWholeFile(gbk("没有.rtf")); }));
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].icon, MsgIcon::Stop);
  EXPECT_EQ(rec.messages()[0].text, QString::fromUtf8("没有找到 没有.rtf。"));
}

namespace {

struct LinesRow {
  QByteArray data;
  QList<QByteArray> lines;
};

// A "\n" ends a line, and a "\r" is dropped just when it stands directly before one, so "a\r"
// keeps it. A break at the very end adds no further line: "\n\n" gives two empty lines, not three.
const LinesRow kLinesRows[] = {
    {"", {}},         {"a", {"a"}},       {"a\n", {"a"}},           {"a\r\n\r\nb", {"a", "", "b"}},
    {"a\r", {"a\r"}}, {"\n\n", {"", ""}}, {"x\r\ny\n", {"x", "y"}},
};

}  // namespace

class LineSplit : public ::testing::TestWithParam<LinesRow> {};

TEST_P(LineSplit, LinesByTheRule) { EXPECT_EQ(SplitLines(GetParam().data), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(LineReader, LineSplit, ::testing::ValuesIn(kLinesRows),
                         [](const ::testing::TestParamInfo<LinesRow>& i) {
                           return CaseName(i.index, i.param.data.toStdString());
                         });

TEST(AtomicSave, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  SaveFileAtomic("u_Folder\\a.rtf", "first");
  SaveFileAtomic("u_Folder\\a.rtf", "second");
  EXPECT_EQ(lib.read("u_Folder/a.rtf"), "second");
  // Hidden files are counted as well, so a leftover temporary file with a leading dot would be
  // noticed.
  EXPECT_EQ(QDir(lib.root() + "/u_Folder").entryList(QDir::Files | QDir::Hidden).size(), 1);
  // A missing folder is an invalid path, and nothing is made.
  try {
    SaveFileAtomic("gone_Folder\\a.rtf", "x");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), FileCause::BadPath);
  }
  EXPECT_FALSE(lib.exists("gone_Folder"));
}

TEST(AtomicSave, FullDiskKeepsTheOldFile) {
  TempLibrary lib;
  lib.write("sheet.rtf", "old content");
  // A child process with a file-size limit stands for a full disk.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // 10000 bytes cannot fit under a limit of 1024. The limit is set in the child because it would
    // otherwise hold for the rest of the test run, and a lowered hard limit cannot normally be
    // raised again.
    rlimit lim{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &lim);
    int code = 0;
    try {
      SaveFileAtomic("sheet.rtf", QByteArray(10000, 'x'));
      code = 1;
    } catch (const FileError& e) {
      // Exit codes: 42 for the expected cause, 2 for another FileError, 1 if the save went
      // through.
      code = e.cause() == FileCause::DiskFull ? 42 : 2;
    }
    // Skips destructors and exit handlers, so the child's copy of lib cannot clear away the folder
    // the parent still has to look at.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Writing past the limit raises SIGXFSZ, which by default kills the process; this also fails if
  // the save does not survive that signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(lib.read("sheet.rtf"), "old content");
  EXPECT_EQ(QDir(lib.root()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
