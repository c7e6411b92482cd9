// A large lesson in the program's rich-text box, as a page shows one: a box
// of a maximised page, read-only with the reading style (or editable, as an
// answer sheet), LoadRtfFile, ScrollToTop, then the first paint and the
// background layout measured by bigdoc_watch.h.
//   bigdoc FILE.rtf [--edit] [--exit-at-paint] [--no-scroll-top]
//   bigdoc --write-lesson FILE.rtf MB            a generated lesson of MB megabytes
//   bigdoc --write-html FILE.rtf OUT.html        the same content as Qt's HTML, for bigdoc_bare
#include <QFile>
#include <cstring>
#include <malloc.h>

#include "bigdoc_watch.h"
#include "lesson_gen.h"
#include "rtf/rtfreader.h"
#include "widgets/RtfEdit.h"

int main(int argc, char** argv) {
  bigdoc::sinceLaunchMs();
  // The program runs with one malloc arena (src/main.cpp), and so does its box here.
  mallopt(M_ARENA_MAX, 1);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc >= 4 && std::strcmp(argv[1], "--write-lesson") == 0) {
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    return f.write(lessongen::generate(qsizetype(std::atoi(argv[3])) << 20)) > 0 ? 0 : 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--write-html") == 0) {
    QFile in(QString::fromLocal8Bit(argv[2]));
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextDocument doc;
    rtf::ReadIntoDocument(in.readAll(), doc);
    return out.write(doc.toHtml().toUtf8()) > 0 ? 0 : 1;
  }
  if (argc < 2) return 2;
  bool edit = false, exitAtPaint = false, scrollTop = true;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--edit") == 0) edit = true;
    if (std::strcmp(argv[i], "--exit-at-paint") == 0) exitAtPaint = true;
    if (std::strcmp(argv[i], "--no-scroll-top") == 0) scrollTop = false;
  }
  CRtfEdit box;
  box.resize(1200, 800);
  if (!edit) {
    box.SetReadOnly(true);
    ApplyReadingStyle(box);
  }
  box.show();
  bigdoc::Watch watch(&box, exitAtPaint, [&box] { return box.IsLoading(); });
  LoadRtfFile(box, QFile::encodeName(QString::fromLocal8Bit(argv[1])), RtfOpen::MustExist);
  if (scrollTop) ScrollToTop(box);
  return app.exec();
}
