#pragma once
#include <QObject>
#include <functional>
#include <memory>

#include "app/DravikDoc.h"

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
  // Start-up and the event loop; the process's exit code.
  int Run();

  // Ctrl+N: the sign-in again; on OK the user changes and every page gets
  // its initial update again. False when the sign-in was cancelled.
  bool OnFileNew();
  // "关于": the About dialog, modal.
  void OnAppAbout();

  CMainFrame* mainFrame() const { return frame_.get(); }
  CDravikDoc& document() { return doc_; }

  // Runs the sign-in for the document: the login dialog, or the hook a test set.
  static bool RunLogin(QByteArray& userName);
  using LoginHook = std::function<bool(QByteArray& userName)>;
  static void SetLoginHook(LoginHook hook);

 private:
  bool OnNewDocument();

  CDravikDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
  bool startFailed_ = false;
};
