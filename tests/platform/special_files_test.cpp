// Names as the platform the libraries come from reads them (a 0x5C trail
// byte is part of its character; half a character maps to a name of its
// own), and files that are not what the program expects: FIFOs and other
// special files, dangling symbolic links, long names, read-only files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "testutil.h"

namespace {

// Names whose second byte is 0x5C, the backslash.
const char* const kBackslashTrail[] = {"淺", "禱", "籠", "礬", "乗"};

// Ends the test binary when a call blocks: a hang fails instead of holding CTest.
struct Watchdog {
  explicit Watchdog(unsigned seconds) {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
  }
  ~Watchdog() { ::alarm(0); }
};

FileCause causeOf(const std::function<void()>& op, QString* message = nullptr) {
  try {
    op();
  } catch (const FileError& e) {
    if (message) *message = e.message();
    return e.cause();
  }
  return FileCause::None;
}

// Entries of a folder by the system's own listing (Qt leaves out names
// that are not UTF-8).
int entryCount(const QString& dir) {
  int n = 0;
  if (DIR* d = ::opendir(dir.toUtf8().constData())) {
    while (dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    ::closedir(d);
  }
  return n;
}

}  // namespace

TEST(GbkPaths, TrailByteBackslashBelongsToTheName) {
  for (const char* ch : kBackslashTrail) {
    const QByteArray c = gbk(ch);
    ASSERT_EQ(c.size(), 2);
    ASSERT_EQ(c[1], '\\') << ch;
    const QByteArray name = c + gbk("课文") + c;
    EXPECT_EQ(SplitProgramPath("listen\\" + name + ".mp3"), (QList<QByteArray>{"listen", name + ".mp3"}))
        << ch;
    EXPECT_EQ(SplitProgramPath("listen//" + name + "_Ans.rtf"),
              (QList<QByteArray>{"listen", name + "_Ans.rtf"}));
    EXPECT_FALSE(HasPathSeparator(name));
    EXPECT_TRUE(HasPathSeparator(name + "\\x"));
    EXPECT_TRUE(HasPathSeparator("a/" + name));
    const QByteArray expected = "listen/" + QString::fromUtf8(ch).toUtf8() +
                                QString::fromUtf8("课文").toUtf8() + QString::fromUtf8(ch).toUtf8() + ".mp3";
    EXPECT_EQ(MapPath("listen\\" + name + ".mp3").native, expected);
  }
  // The byte pair of the report (0xDC 0x5C), and a backslash after a byte
  // that cannot lead a character, which stays a separator.
  EXPECT_EQ(SplitProgramPath("a\\\xdc\\b"), (QList<QByteArray>{"a", "\xdc\\b"}));
  EXPECT_EQ(SplitProgramPath("a\\\x7f\\b"), (QList<QByteArray>{"a", "\x7f", "b"}));
  // A lead byte before a byte that cannot be a trail byte stands alone; the
  // separator after it separates.
  EXPECT_EQ(SplitProgramPath("a\xdc/b"), (QList<QByteArray>{"a\xdc", "b"}));
  // A leading character with a backslash trail is no leading separator.
  EXPECT_TRUE(MapPath(gbk("淺") + "x.rtf").ok());
}

TEST(GbkPaths, TwoLessonsWithBackslashTrailsKeepTwoFiles) {
  TempLibrary lib;
  lib.mkdir("tom_Folder");
  // Before, "禱x" and "籠x" both split at their 0x5C into a missing folder
  // "\xb6" / "\xbb" and a file "x.rtf".
  const QByteArray a = gbk("禱") + "x", b = gbk("籠") + "x";
  SaveFileAtomic("tom_Folder\\" + a + ".rtf", "first");
  SaveFileAtomic("tom_Folder\\" + b + ".rtf", "second");
  EXPECT_EQ(lib.read(QString::fromUtf8("tom_Folder/禱x.rtf")), "first");
  EXPECT_EQ(lib.read(QString::fromUtf8("tom_Folder/籠x.rtf")), "second");
  EXPECT_EQ(ReadWholeFile("tom_Folder\\" + a + ".rtf"), "first");
}

TEST(GbkPaths, HalfCharactersMapToDistinctReversibleNames) {
  struct Row {
    QByteArray program;
  };
  // Names that differ only in a lone lead byte or where it stands.
  const QList<QByteArray> names = {
      "x\xfe", "x\xa1", "x", "\x81x", "a\xd9 b", "a\xd9\x20\xd9", gbk("听力") + "\xb0", "\xfe"};
  QList<QByteArray> natives;
  for (const QByteArray& n : names) {
    const QByteArray native = NativeName(n);
    EXPECT_FALSE(natives.contains(native)) << n.toHex().toStdString();
    natives.append(native);
    EXPECT_EQ(ProgramName(native), n) << n.toHex().toStdString();
  }
  EXPECT_EQ(NativeName("x\xfe"), "x\xff\xfe");
  // Valid names map exactly as before: their characters in UTF-8.
  for (const QByteArray& valid :
       {gbk("听力 1"), QByteArray("a..b"), gbk("淺") + "\x80", gbk("€x"), QByteArray("")}) {
    EXPECT_EQ(NativeName(valid), cp936::toText(valid).toUtf8()) << valid.toHex().toStdString();
    EXPECT_EQ(ProgramName(NativeName(valid)), valid) << valid.toHex().toStdString();
  }

  TempLibrary lib;
  lib.mkdir("tom_Folder");
  SaveFileAtomic("tom_Folder\\x\xfe.rtf", "one");
  SaveFileAtomic("tom_Folder\\x\xa1.rtf", "two");
  EXPECT_EQ(ReadWholeFile("tom_Folder\\x\xfe.rtf"), "one");
  EXPECT_EQ(ReadWholeFile("tom_Folder\\x\xa1.rtf"), "two");
  EXPECT_EQ(entryCount(lib.root() + "/tom_Folder"), 2);
  // ".." with half a character after it still leads nowhere ("\xfe\\" would
  // be one character).
  EXPECT_EQ(MapPath("a\\..\xfe/b").problem, PathProblem::LeavesRoot);
  EXPECT_EQ(MapPath("a\\..\xfe\\b").problem, PathProblem::None);
}

TEST(SpecialFiles, FifoSocketAndDeviceAreRefusedWithoutBlocking) {
  TempLibrary lib;
  ASSERT_EQ(::mkfifo((lib.root() + "/fifo.txt").toUtf8().constData(), 0666), 0);
  const QByteArray sock = (lib.root() + "/sock.rtf").toUtf8();
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(size_t(sock.size()), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock.constData(), size_t(sock.size()));
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::symlink("/dev/zero", (lib.root() + "/dev.zk").toUtf8().constData()), 0);

  const unsigned modes[] = {CFile::modeRead, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate,
                            CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate,
                            CFile::modeWrite | CFile::modeCreate};
  Watchdog dog(20);
  for (const char* path : {"fifo.txt", "sock.rtf", "dev.zk"}) {
    for (unsigned mode : modes) {
      QString message;
      EXPECT_EQ(causeOf([&] { CFile f(path, mode); }, &message), FileCause::AccessDenied)
          << path << " " << mode;
      EXPECT_EQ(message, QString::fromUtf8("对 %1 的存取被拒绝。").arg(path));
    }
    EXPECT_EQ(causeOf([&] { ReadWholeFile(path); }), FileCause::AccessDenied) << path;
    EXPECT_EQ(causeOf([&] { SaveFileAtomic(path, "x"); }), FileCause::AccessDenied) << path;
  }
  struct stat st;
  ASSERT_EQ(::lstat((lib.root() + "/fifo.txt").toUtf8().constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // not replaced by the save
  ::close(s);
}

TEST(SpecialFiles, AtomicSaveOfANameNearTheLimit) {
  TempLibrary lib;
  lib.mkdir("tom_Folder");
  // 82 Chinese characters: 246 UTF-8 bytes, 250 with ".rtf".
  QString text;
  for (int i = 0; i < 82; ++i) text += QChar(0x4E00 + i);
  const QByteArray name = cp936::fromText(text);
  ASSERT_EQ(text.toUtf8().size(), 246);
  SaveFileAtomic("tom_Folder\\" + name + ".rtf", "sheet");
  SaveFileAtomic("tom_Folder\\" + name + ".rtf", "sheet 2");
  EXPECT_EQ(ReadWholeFile("tom_Folder\\" + name + ".rtf"), "sheet 2");
  EXPECT_EQ(QDir(lib.root() + "/tom_Folder").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SpecialFiles, NoFileIsCreatedThroughADanglingLink) {
  TempLibrary lib;
  lib.mkdir("lib/tom_Folder");
  lib.mkdir("outside");
  const QString target = lib.root() + "/outside/made.rtf";
  ASSERT_EQ(
      ::symlink(target.toUtf8().constData(), (lib.root() + "/lib/tom_Folder/a.rtf").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink(target.toUtf8().constData(),
                      (lib.root() + "/lib/tom_Folder/listen.tst").toUtf8().constData()),
            0);
  QDir::setCurrent(lib.root() + "/lib");
  for (unsigned mode : {CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate,
                        CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate,
                        CFile::modeWrite | CFile::modeCreate}) {
    EXPECT_EQ(causeOf([&] { CFile f("tom_Folder\\a.rtf", mode); }), FileCause::AccessDenied) << mode;
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  // A save replaces the link itself, inside the library.
  SaveFileAtomic("tom_Folder\\listen.tst", "x\n");
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo(lib.root() + "/lib/tom_Folder/listen.tst").isSymLink());
  EXPECT_EQ(lib.read("lib/tom_Folder/listen.tst"), "x\n");

  // Reading through a link to a file is as before, and so is writing into it.
  lib.write("outside/real.rtf", "real");
  ASSERT_EQ(::symlink((lib.root() + "/outside/real.rtf").toUtf8().constData(),
                      (lib.root() + "/lib/tom_Folder/b.rtf").toUtf8().constData()),
            0);
  EXPECT_EQ(ReadWholeFile("tom_Folder\\b.rtf", CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate),
            "real");
  // A missing file where no link lies is created as always.
  { CFile f("tom_Folder\\new.rtf", CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate); }
  EXPECT_TRUE(lib.exists("lib/tom_Folder/new.rtf"));
  QDir::setCurrent(lib.root());
}

TEST(SpecialFiles, ReadOnlySheetIsReportedAndKeptForAnUnprivilegedUser) {
  TempLibrary lib;
  lib.mkdir("tom_Folder");
  lib.write("tom_Folder/a.rtf", "old");
  ::chmod((lib.root() + "/tom_Folder/a.rtf").toUtf8().constData(), 0444);
  // The user may write the folder (a rename would succeed), not the file.
  ::chmod((lib.root() + "/tom_Folder").toUtf8().constData(), 0777);
  ::chmod(lib.root().toUtf8().constData(), 0755);
  // As root every file is writable: the save runs in a child as "nobody".
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
    QString message;
    const FileCause c = causeOf([] { SaveFileAtomic("tom_Folder\\a.rtf", "new"); }, &message);
    // A file the user may write is still replaced.
    const FileCause fresh = causeOf([] { SaveFileAtomic("tom_Folder\\b.rtf", "b"); });
    if (c != FileCause::AccessDenied) _exit(10 + int(c));
    if (message != QString::fromUtf8("对 tom_Folder\\a.rtf 的存取被拒绝。")) _exit(4);
    _exit(fresh == FileCause::None ? 42 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(lib.read("tom_Folder/a.rtf"), "old");
  EXPECT_EQ(lib.read("tom_Folder/b.rtf"), "b");
  EXPECT_EQ(QDir(lib.root() + "/tom_Folder").entryList(QDir::Files | QDir::Hidden).size(), 2);
}
