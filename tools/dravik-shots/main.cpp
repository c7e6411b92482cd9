// dravik-shots: pictures of the program for a person to look at.
//   dravik-shots navbar DIR              the navigation bar in its looks
//   dravik-shots tour DIR [SOURCE_DIR]   every step of the demo library tour
// SOURCE_DIR is the source tree whose content/demo is toured (default: the
// DRAVIK_SOURCE_DIR variable, else the current folder). The pictures are
// drawn on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "shots.h"

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "navbar") != 0 && std::strcmp(argv[1], "tour") != 0)) {
    std::fputs("usage: dravik-shots navbar DIR\n       dravik-shots tour DIR [SOURCE_DIR]\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's settings and data go into a folder of this run: the
  // pictures do not depend on the developer's settings (a playback speed, a
  // zoom) and leave them as they were.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  QApplication app(argc, argv);
  const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "dravik-shots: cannot make %s\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "navbar") == 0) return DrawNavBarShots(dir);
  QString source = argc > 3 ? QString::fromLocal8Bit(argv[3]) : qEnvironmentVariable("DRAVIK_SOURCE_DIR");
  if (source.isEmpty()) source = QDir::currentPath();
  return DrawTourShots(dir, QDir(source).absolutePath());
}
