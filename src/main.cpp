#include <QApplication>

#include "app/DravikApp.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  CDravikApp app;
  return app.Run();
}
