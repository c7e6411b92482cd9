#pragma once
#include <QObject>
#include <functional>
#include <memory>

#include "app/DravikDoc.h"
#include "library/LibraryFolder.h"

class CMainFrame;

// The application object: prepares the platform facilities, creates the
// first document (which runs the sign-in) and shows the main window. It
// lives beside the process's QApplication, which main() makes first.
class CDravikApp : public QObject {
  Q_OBJECT
 public:
  CDravikApp();
  ~CDravikApp() override;

  // Start-up in order; false when the program is to end (a failed start or
  // a cancelled sign-in). On success the main window is shown maximised.
  bool InitInstance();
  // Opens the library (ChooseLibrary with the folder given on the command
  // line, then library::OpenLibrary) and remembers it as the one used last.
  // False when there is none to open.
  bool OpenStartLibrary(const QString& given);
  const library::OpenedLibrary& openedLibrary() const { return m_library; }
  // The non-blocking notice, the first time a library that cannot be written
  // is used, of where the user's work is kept.
  void TellWhereWorkIsKept();
  // The library, start-up and the event loop; the process's exit code
  // (1 when no library could be opened).
  int Run(const QString& library = QString());

  // Ctrl+N: the sign-in again; on OK the user changes and every page gets
  // its initial update again. False when the sign-in was cancelled.
  bool OnFileNew();
  // "关于": the About dialog, modal.
  void OnAppAbout();

  CMainFrame* mainFrame() const { return m_frame.get(); }
  CDravikDoc& document() { return m_doc; }

  // Runs the sign-in for the document: the login dialog, or the hook a test set.
  static bool RunLogin(QByteArray& userName);
  using LoginHook = std::function<bool(QByteArray& userName)>;
  static void SetLoginHook(LoginHook hook);

 private:
  bool OnNewDocument();

  CDravikDoc m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  library::OpenedLibrary m_library;
  bool m_startFailed = false;
};
