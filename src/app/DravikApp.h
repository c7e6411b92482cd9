#pragma once
#include <QApplication>

// The application object: prepares the platform facilities, creates the
// first document (which runs the sign-in) and shows the main window.
class CDravikApp : public QApplication {
  Q_OBJECT
 public:
  CDravikApp(int& argc, char** argv);
  // Start-up and the event loop; the process's exit code.
  int Run();
};
