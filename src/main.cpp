#include <QApplication>
#include <cstdio>
#include <malloc.h>

#include "app/CommandLine.h"
#include "app/DravikApp.h"

int main(int argc, char** argv) {
  // One malloc arena: the playback threads would otherwise each take a glibc
  // arena of their own now and then, and a long session's resident memory
  // would grow by about 10 MB a time without the program keeping more.
  mallopt(M_ARENA_MAX, 1);
  // --help and --version need no window system.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
  const CommandLine early = ParseCommandLine(raw);
  if (early.action == CommandLine::Action::Help) {
    std::fputs(UsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (early.action == CommandLine::Action::Version) {
    std::printf("%s\n", ProgramNameAndVersion().toLocal8Bit().constData());
    return 0;
  }
  QApplication qapp(argc, argv);
  // Qt's own options (-platform and the like) are gone from the arguments now.
  const CommandLine cl = ParseCommandLine(QApplication::arguments().mid(1));
  if (cl.action == CommandLine::Action::Wrong) {
    std::fprintf(stderr, "dravik: %s\n%s", cl.wrong.toLocal8Bit().constData(),
                 UsageText().toLocal8Bit().constData());
    return 2;
  }
  CDravikApp app;
  return app.Run(cl.library);
}
