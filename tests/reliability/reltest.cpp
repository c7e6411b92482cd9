/*
 * Drives the real login dialog and main frame for tests, caps file sizes, and reruns the test
 * binary as a child process. A scenario's name and arguments travel to the child through two
 * environment variables, which StartHelper writes and HelperName and HelperArgs read back.
 * StartHelper's process id goes to WaitHelper, which reaps the child and gives its exit status.
 */
#include "reltest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include "app/DravikView.h"
#include "users/LoginDlg.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "users/login_script.h"

extern char** environ;

QStringList FilesBelow(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  // Directory iteration has no set order, so sorting lets two listings be compared directly.
  out.sort();
  return out;
}

int SignUpDialog(const QString& name, const QString& password, QByteArray& signedIn) {
  return RunLoginDialog(signedIn, [&](CLoginDlg& dlg) {
    dlg.userBox()->setEditText(name);
    dlg.passwordBox()->setText(password);
    QTest::mouseClick(dlg.newUserButton(), Qt::LeftButton);
  });
}

bool SignUp(const QString& name, const QString& password) {
  QByteArray signedIn;
  // Both checks count: the dialog must end with IDOK and report the same name in UTF-8.
  return SignUpDialog(name, password, signedIn) == IDOK && signedIn == name.toUtf8();
}

void UseTestPauses() {
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  qputenv("DRAVIK_AO", "null");
  qputenv("DRAVIK_SPLASH_WAIT_MS", "0");
}

FrameOnDemo::FrameOnDemo(const QString& root, const QByteArray& user) {
  UseTestPauses();
  QDir(root).mkpath(QString::fromUtf8(user + "_Folder"));
  doc.SetUserName(user);
  frame = std::make_unique<CMainFrame>(&doc);
  // A failed Create leaves frame null, so tests check it before use; view() then gives null too.
  if (!frame->Create()) {
    frame.reset();
    return;
  }
  frame->InitialUpdate();
  frame->resize(1400, 900);
  frame->show();
  QCoreApplication::processEvents();
}

FrameOnDemo::~FrameOnDemo() = default;

CDravikView* FrameOnDemo::view() const { return frame ? frame->GetView() : nullptr; }

FileSizeLimit::FileSizeLimit(qint64 limit) {
  // The default action of SIGXFSZ ends the process; ignoring it lets the write return an error
  // instead. It stays ignored after the limit is lifted.
  std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &m_old);
  rlimit r = m_old;
  // Only the soft limit changes; the hard one stays, so the destructor can raise the soft limit
  // back.
  r.rlim_cur = static_cast<rlim_t>(limit);
  ::setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

QString FileErrorText(int cause, const QByteArray& path) {
  return FileError(FileCause(cause), path).message();
}

QByteArray ReadProgramFile(const QByteArray& path) {
  try {
    return ReadWholeFile(path);
  } catch (const FileError&) {
    // A file that cannot be read and an empty file look the same to the caller.
    return {};
  }
}

bool InHelper() { return qEnvironmentVariableIsSet("DRAVIK_HELPER"); }
QByteArray HelperName() { return qgetenv("DRAVIK_HELPER"); }
QStringList HelperArgs() {
  // Newline is the separator and empty parts are dropped: "a", "", "b" arrives as "a", "b", and an
  // argument holding a newline arrives as two.
  return QString::fromUtf8(qgetenv("DRAVIK_HELPER_ARGS")).split('\n', Qt::SkipEmptyParts);
}

pid_t StartHelper(const QString& name, const QStringList& args, const QString& cwd) {
  const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
  std::vector<QByteArray> env;
  for (char** e = environ; *e; ++e) {
    const QByteArray kv(*e);
    // Old helper values would clash with the ones added below, and inherited GTEST_ settings could
    // alter the child's run.
    if (!kv.startsWith("DRAVIK_HELPER=") && !kv.startsWith("DRAVIK_HELPER_ARGS=") && !kv.startsWith("GTEST_"))
      env.push_back(kv);
  }
  env.push_back("DRAVIK_HELPER=" + name.toUtf8());
  env.push_back("DRAVIK_HELPER_ARGS=" + args.join('\n').toUtf8());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  // These pointers lead into env's buffers, so env must stay unchanged until the spawn is done.
  for (QByteArray& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);
  QByteArray filter = "--gtest_filter=Helper.Run";
  char* argv[] = {const_cast<char*>(exe.constData()), filter.data(), nullptr};
  // posix_spawn has no working-directory attribute in this glibc; the child
  // inherits ours, so change it around the spawn.
  const QString old = QDir::currentPath();
  QDir::setCurrent(cwd);
  pid_t pid = -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Descriptor 1 is the child's standard output; its standard error stays shared with this
  // process.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, exe.constData(), &fa, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  QDir::setCurrent(old);
  return pid;
}

int WaitHelper(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
