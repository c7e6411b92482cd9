// The reference for bigdoc: a program that links Qt alone, showing the same
// content (bigdoc --write-html) in a QTextEdit of the same size through Qt's
// own import into a QTextDocument, measured the same way.
//   bigdoc_bare FILE.html [--edit] [--exit-at-paint]
#include <QFile>
#include <cstring>

#include "bigdoc_watch.h"

int main(int argc, char** argv) {
  bigdoc::sinceLaunchMs();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  bool edit = false, exitAtPaint = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--edit") == 0) edit = true;
    if (std::strcmp(argv[i], "--exit-at-paint") == 0) exitAtPaint = true;
  }
  QTextEdit box;
  box.resize(1200, 800);
  box.setReadOnly(!edit);
  box.show();
  bigdoc::Watch watch(&box, exitAtPaint);
  QFile f(QString::fromLocal8Bit(argv[1]));
  if (!f.open(QIODevice::ReadOnly)) return 1;
  auto* doc = new QTextDocument(&box);
  doc->setUndoRedoEnabled(edit);
  doc->setHtml(QString::fromUtf8(f.readAll()));
  box.setDocument(doc);
  return app.exec();
}
