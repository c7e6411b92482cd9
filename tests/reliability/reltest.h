#pragma once
// Shared pieces of the reliability tests: the real frame on a copy of the
// demo library signed in as "tom", a file-size limit that stands for a full
// disk, and helper processes that run a named scenario of this binary.
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <sys/resource.h>

#include "app/DravikDoc.h"
#include "app/MainFrame.h"
#include "platform/msgbox.h"
#include "testutil.h"

class CDravikView;

// The real main frame, created, initialised and shown, on a copy of the demo
// library with the user folder "tom_Folder". Pauses made for the eye are off.
struct FrameOnDemo {
  explicit FrameOnDemo(const QString& root, const QByteArray& user = "tom");
  ~FrameOnDemo();
  CDravikDoc doc;
  std::unique_ptr<CMainFrame> frame;
  CDravikView* view() const;
  // Destroys the frame, as closing the main window does (pages save their work).
  void close() { frame.reset(); }
};

// Every file and folder below root, relative to it and sorted.
QStringList FilesBelow(const QString& root);

// Signs up name with the login dialog's "new user" button: the dialog's
// result, with the user it signed in; SignUp is true when the dialog ended
// signed in as name.
int SignUpDialog(const QString& name, const QString& password, QByteArray& signedIn);
bool SignUp(const QString& name, const QString& password);

// Sets the environment every test of the frame uses.
void UseTestPauses();

// While it lives, no file of the process may grow beyond limit bytes: a
// write past it fails with EFBIG, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
};

// The message text of a file error on path.
QString FileErrorText(int cause, const QByteArray& path);

// The bytes of a file below the working directory, by its program path
// ("tom_Folder\x.rtf"); empty when it does not exist.
QByteArray ReadProgramFile(const QByteArray& path);

// Helper processes: this test binary run again with one scenario, selected
// by the environment variable DRAVIK_HELPER=name and run by the test
// Helper.Run. Arguments go in DRAVIK_HELPER_ARGS.
bool InHelper();
QByteArray HelperName();
QStringList HelperArgs();
// Starts the helper in folder cwd; returns its process id.
pid_t StartHelper(const QString& name, const QStringList& args, const QString& cwd);
// Waits for the helper; its exit status (-1 for a signal).
int WaitHelper(pid_t pid);
