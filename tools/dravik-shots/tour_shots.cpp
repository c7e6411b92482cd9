// The demo library tour, a picture of the main window at each step.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "DemoTour.h"
#include "app/DravikDoc.h"
#include "app/MainFrame.h"
#include "platform/msgbox.h"
#include "shots.h"

namespace {

// The demo library with its recordings, as the tour test has it: a folder for
// tom, whose review list holds unit 2.
bool copyDemoLibrary(const QString& from, const QString& to) {
  if (!QFileInfo(from).isDir()) return false;
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    // The path below the source root is kept, so from/a/b.txt lands at to/a/b.txt.
    const QString rel = QDir(from).relativeFilePath(src);
    // QFile::copy does not create missing folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(to + "/" + rel).path());
    if (!QFile::copy(src, to + "/" + rel)) return false;
  }
  QDir().mkpath(to + "/tom_Folder");
  QFile review(to + "/tom_Folder/renew.txt");
  // Both bytes, the digit and the newline, must be accepted, or the whole copy counts as failed.
  return review.open(QIODevice::WriteOnly) && review.write("2\n") == 2;
}

}  // namespace

int DrawTourShots(const QString& dir, const QString& source) {
  // Both variables are set before the document and window exist, and stay set for the process
  // after the return.
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  qputenv("DRAVIK_AO", "null");
  QTemporaryDir library;
  const QString demo = source + "/content/demo";
  if (!copyDemoLibrary(demo, library.path())) {
    std::fprintf(stderr, "dravik-shots: cannot copy the demo library from %s (scripts/build-demo makes it)\n",
                 qPrintable(demo));
    return 1;
  }
  const QString oldCwd = QDir::currentPath();
  // From here relative paths resolve inside the temporary copy, so dir needs to be absolute for
  // the pictures to outlive it.
  QDir::setCurrent(library.path());
  int failed = 0;
  {
    // The inner block destroys the window and document while the library is still the current
    // folder.
    CDravikDoc doc;
    doc.SetUserName("tom");
    MessageRecorder messages;  // a message would stop the tour: it is printed instead
    CMainFrame frame(&doc);
    if (!frame.Create()) {
      std::fputs("dravik-shots: the main window was not created\n", stderr);
      QDir::setCurrent(oldCwd);
      return 1;
    }
    frame.InitialUpdate();
    frame.resize(1400, 900);
    frame.show();
    QCoreApplication::processEvents();
    size_t shown = 0;
    DemoTour tour;
    tour.stepShown = [&](const TourStep& s) {
      // The number is zero-padded to three digits: step 7 becomes "007 ", then its name.
      const QString name =
          QStringLiteral("%1/%2 %3.png").arg(dir).arg(s.number, 3, 10, QChar('0')).arg(s.name);
      if (!frame.grab().save(name)) {
        std::fprintf(stderr, "dravik-shots: cannot write %s\n", qPrintable(name));
        ++failed;
      }
      // The index shown lives across steps, so each message is printed once, under the first step
      // that finds it.
      for (; shown < messages.messages().size(); ++shown)
        std::fprintf(stderr, "step %d (%s): %s\n", s.number, qPrintable(s.name),
                     qPrintable(messages.messages()[shown].text));
    };
    const int steps = tour.Walk(frame);
    // With 40 steps and 2 failed saves this prints 38, and the function returns 1.
    std::printf("%d pictures in %s\n", steps - failed, qPrintable(dir));
  }
  QDir::setCurrent(oldCwd);
  return failed ? 1 : 0;
}
