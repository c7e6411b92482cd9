// The reference for the in-program load: Qt's own import of the same
// content, in a program that links nothing but Qt. Reads an HTML file (made
// by `dravik-rtf --html` from the RTF), loads it into a QTextDocument and
// lays it out 660 pixels wide, as `dravik-rtf --load` does with the RTF.
//   rtf_qt_import FILE.html
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: rtf_qt_import FILE.html\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QFile f(QString::fromLocal8Bit(argv[1]));
  if (!f.open(QIODevice::ReadOnly)) return 1;
  QTextDocument doc;
  doc.setHtml(QString::fromUtf8(f.readAll()));
  doc.setTextWidth(660);
  std::printf("%g\n", doc.documentLayout()->documentSize().height());
  return 0;
}
