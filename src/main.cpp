#include <QApplication>
#include <malloc.h>

#include "app/DravikApp.h"

int main(int argc, char** argv) {
  // One malloc arena: the playback threads would otherwise each take a glibc
  // arena of their own now and then, and a long session's resident memory
  // would grow by about 10 MB a time without the program keeping more.
  mallopt(M_ARENA_MAX, 1);
  QApplication qapp(argc, argv);
  CDravikApp app;
  return app.Run();
}
