#include "app/DravikApp.h"

#include <QMainWindow>

CDravikApp::CDravikApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CDravikApp::Run() {
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("无标题 - Dravik"));
  w.showMaximized();
  return exec();
}
