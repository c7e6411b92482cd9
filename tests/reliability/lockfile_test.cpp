// The locks that programs sharing a library take around a read-modify-write
// leave no lock file behind (the tests with two programs are in
// concurrency_test.cpp).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/DravikView.h"
#include "app/Routing.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExercisePage.h"
#include "platform/file.h"
#include "reltest.h"
#include "widgets/RtfEdit.h"

namespace {
QStringList LockFiles(const QString& root) {
  QStringList out;
  QDirIterator it(root, {"*.lock"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(it.next());
  return out;
}
}  // namespace

TEST(LockFiles, NoneStaysAfterASessionWithSaves) {
  if (InHelper()) GTEST_SKIP();
  TempLibrary lib;
  CopyDemoLibrary(lib.root(), true);
  ASSERT_TRUE(SignUp("ann", "pw1"));
  ASSERT_TRUE(SignUp("tom", "pw2"));
  MessageRecorder messages;
  {
    FrameOnDemo app(lib.root());
    ASSERT_TRUE(app.frame);
    auto* ex = static_cast<CExercisePage*>(app.view()->Page(kReadingExercisePage));
    ex->LoadLesson(gbk("阅读练习一"));
    ex->sheetBox()->setPlainText("answers");
    ex->LoadLesson("Reading Practice 2 ");
    auto* dict = static_cast<CDictationPage*>(app.view()->Page(kDictationPage));
    dict->LoadLesson(gbk("听写一 校园的早晨"));
    dict->m_dictation->setPlainText("heard");
    dict->LoadLesson("Dictation 2 The Library Card");
    static_cast<CVocabularyPage*>(app.view()->Page(kVocabularyPage))->LoadLesson("Vexa_2");
    app.close();
  }
  EXPECT_TRUE(messages.messages().empty());
  // The saves happened, under their locks.
  EXPECT_TRUE(lib.exists("tom_Folder/reading.tst"));
  EXPECT_TRUE(lib.exists("tom_Folder/listen.tst"));
  EXPECT_EQ(LockFiles(lib.root()), QStringList());
}

TEST(LockFiles, ALockFileLeftByAKilledProgramIsTakenOverAndRemoved) {
  TempLibrary lib;
  lib.write("user.inf.lock", "");
  {
    FileLock lock("user.inf");
    EXPECT_TRUE(lib.exists("user.inf.lock"));
    // Held: another open file description cannot take it.
    const int fd = ::open("user.inf.lock", O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
  }
  EXPECT_FALSE(lib.exists("user.inf.lock"));
}

TEST(LockFiles, AWaiterOnARemovedLockFileLocksTheNewOne) {
  // The waiter opened the lock file before its holder removed it; the lock
  // it then gets is on a file no longer named, so it must not count: it
  // takes the lock of the file the name now leads to.
  TempLibrary lib;
  auto held = std::make_unique<FileLock>("renew.txt");
  const int early = ::open("renew.txt.lock", O_RDWR);  // what a waiter holds open
  ASSERT_GE(early, 0);
  held.reset();
  EXPECT_FALSE(lib.exists("renew.txt.lock"));
  {
    FileLock second("renew.txt");
    ASSERT_TRUE(lib.exists("renew.txt.lock"));
    // The early file description locks freely: it is not the lock in use.
    EXPECT_EQ(::flock(early, LOCK_EX | LOCK_NB), 0);
    const int now = ::open("renew.txt.lock", O_RDWR);
    EXPECT_NE(::flock(now, LOCK_EX | LOCK_NB), 0);
    ::close(now);
  }
  ::close(early);
  EXPECT_FALSE(lib.exists("renew.txt.lock"));
}
