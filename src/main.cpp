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
  // The command line is read before the window system starts, so that
  // --help, --version and a wrong option need no display.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
  const auto wrong = [](const CommandLine& cl) {
    std::fprintf(stderr, "dravik: %s\n%s", cl.wrong.toLocal8Bit().constData(),
                 UsageText().toLocal8Bit().constData());
    return 2;
  };
  const CommandLine early = ParseCommandLine(WithoutToolkitOptions(raw));
  if (early.action == CommandLine::Action::Help) {
    std::fputs(UsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (early.action == CommandLine::Action::Version) {
    std::printf("%s\n", ProgramNameAndVersion().toLocal8Bit().constData());
    return 0;
  }
  if (early.action == CommandLine::Action::Wrong) return wrong(early);
  QApplication qapp(argc, argv);
  // Qt has taken its own options (-platform and the like) out of the arguments.
  const CommandLine cl = ParseCommandLine(QApplication::arguments().mid(1));
  if (cl.action == CommandLine::Action::Wrong) return wrong(cl);
  CDravikApp app;
  return app.Run(cl.library);
}
