#include "app/DravikApp.h"

int main(int argc, char** argv) {
  CDravikApp app(argc, argv);
  return app.Run();
}
