// A library that cannot be written (installed under /usr/share, a classroom
// share mounted read-only): the user's work goes to the library's data folder
// under $XDG_DATA_HOME, the library is read in place and nothing in it changes.
// Run as root, the session runs in a helper process as the unprivileged user
// "nobody", for whom the library folder is read-only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/DravikView.h"
#include "app/Routing.h"
#include "library/LibraryFolder.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExercisePage.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/paths.h"
#include "reltest.h"
#include "users/LoginDlg.h"
#include "widgets/RtfEdit.h"

extern char** environ;

namespace {

// Every file and folder below root with its content's hash, mode and time.
QStringList Snapshot(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QFileInfo fi(p);
    QString line = QDir(root).relativeFilePath(p) +
                   QStringLiteral(" %1 %2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    if (fi.isFile()) {
      QFile f(p);
      if (f.open(QIODevice::ReadOnly))
        line += ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    out.append(line);
  }
  out.sort();
  return out;
}

// The session of the helper "read-only-session": opens the library (the
// working directory), signs up tom, saves a reading sheet, a dictation, a
// word unit's review list and opens a lesson that is missing; then, as the
// older user "old", finds the work kept in the library before.
void ReadOnlySession() {
  library::OpenedLibrary opened;
  ASSERT_TRUE(library::OpenLibrary(QDir::currentPath(), opened));
  ASSERT_FALSE(opened.workFolder.isEmpty());
  ASSERT_TRUE(opened.workFolderMade);
  ASSERT_TRUE(SignUp("tom", "pw"));
  MessageRecorder messages;
  {
    FrameOnDemo app(QDir::currentPath());
    ASSERT_TRUE(app.frame);
    auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
    ex->LoadLesson(gbk("阅读练习一"));
    ex->sheetBox()->setPlainText("my answers");
    ex->LoadLesson("Reading Practice 2 ");
    auto* dict = static_cast<CDictationPage*>(app.view()->Page(kDictationPage));
    dict->LoadLesson(gbk("听写一 校园的早晨"));
    dict->m_dictation->setPlainText("what I heard");
    dict->LoadLesson("Dictation 2 The Library Card");
    static_cast<CVocabularyPage*>(app.view()->Page(kVocabularyPage))->LoadLesson("Vexa_3");
    auto* text = static_cast<CRtfTextPage*>(app.view()->Page(kGrammarTextPage));
    text->LoadLesson("not in the library");
    app.close();
  }
  EXPECT_TRUE(messages.messages().empty()) << messages.messages()[0].text.toStdString();
  // The older user's sheet, kept in the library, shows.
  {
    FrameOnDemo app(QDir::currentPath(), "old");
    ASSERT_TRUE(app.frame);
    auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
    ex->LoadLesson(gbk("阅读练习一"));
    EXPECT_TRUE(ex->sheetBox()->toPlainText().contains("kept from before"));
  }
}

}  // namespace

TEST(Helper, ReadOnlySession) {
  if (HelperName() != "read-only-session") GTEST_SKIP() << "runs only as a helper process";
  ReadOnlySession();
  if (::testing::Test::HasFailure()) ::_exit(1);
}

TEST(ReadOnlyLibrary, WorkGoesToTheDataFolderAndTheLibraryStaysAsItWas) {
  if (InHelper()) GTEST_SKIP();
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  const QString lib = top.path() + "/classroom";
  const QString dataHome = top.path() + "/home-data";
  CopyDemoLibrary(lib, true);
  // What an older version kept in the library: the user file and a user folder.
  {
    QDir::setCurrent(lib);
    library::OpenedLibrary opened;
    ASSERT_TRUE(library::OpenLibrary(lib, opened));
    ASSERT_TRUE(opened.workFolder.isEmpty());
  }
  ASSERT_TRUE(SignUp("old", "pw0"));
  {
    FrameOnDemo app(lib, "old");
    auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
    ex->LoadLesson(gbk("阅读练习一"));
    ex->sheetBox()->setPlainText("kept from before");
    app.close();
  }
  const QByteArray oldUsers = ReadProgramFile("user.inf");
  ASSERT_FALSE(oldUsers.isEmpty());
  QDir::setCurrent(top.path());
  QDir().mkpath(dataHome);

  // The library becomes read-only for the session's user.
  const bool root = ::geteuid() == 0;
  passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
  if (root) ASSERT_NE(nobody, nullptr);
  QDirIterator all(lib, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  QStringList paths{lib};
  while (all.hasNext()) paths.append(all.next());
  for (const QString& p : paths)
    ::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0555 : 0444);
  ::chmod(QFile::encodeName(top.path()).constData(), 0755);
  if (root) ASSERT_EQ(::chown(QFile::encodeName(dataHome).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  const QStringList before = Snapshot(lib);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(QFile::encodeName(lib).constData()) != 0) ::_exit(3);
    if (root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
      ::_exit(4);
    ::setenv("DRAVIK_HELPER", "read-only-session", 1);
    ::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome).constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(dataHome).constData(), 1);
    ::setenv("HOME", QFile::encodeName(dataHome).constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QByteArray exe = QFile::encodeName(QCoreApplication::applicationFilePath());
    char filter[] = "--gtest_filter=Helper.ReadOnlySession";
    char* argv[] = {const_cast<char*>(exe.constData()), filter, nullptr};
    ::execve(exe.constData(), argv, environ);
    ::_exit(5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // Nothing in the library changed.
  EXPECT_EQ(Snapshot(lib), before);
  // Everything the session wrote is in the library's one data folder.
  const QStringList folders =
      QDir(dataHome + "/dravik/libraries").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(folders.size(), 1);
  EXPECT_TRUE(folders[0].startsWith("classroom-"));
  const QString data = dataHome + "/dravik/libraries/" + folders[0];
  for (const char* f :
       {"user.inf", "tom_Folder/reading.tst", "tom_Folder/阅读练习一.rtf", "tom_Folder/listen.tst",
        "tom_Folder/听写一 校园的早晨.rtf", "tom_Folder/renew.txt", "grammar/not in the library.rtf"}) {
    EXPECT_TRUE(QFileInfo::exists(data + "/" + QString::fromUtf8(f))) << f;
  }
  EXPECT_EQ(QFileInfo(data + "/grammar/not in the library.rtf").size(), 0);
  // The user file there holds the older account and the new one (after the
  // count line).
  QFile users(data + "/user.inf");
  ASSERT_TRUE(users.open(QIODevice::ReadOnly));
  const QByteArray content = users.readAll();
  EXPECT_TRUE(content.startsWith("2\n")) << content.toStdString();
  EXPECT_TRUE(content.contains(oldUsers.mid(oldUsers.indexOf('\n') + 1))) << content.toStdString();
  EXPECT_TRUE(content.contains("\ntom\n"));
  for (const QString& p : paths) ::chmod(QFile::encodeName(p).constData(), 0755);
}
