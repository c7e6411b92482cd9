// The modes of dravik-rtf that read the file into a document (--roundtrip,
// --load, --html): a plugin that the tool loads only for them, so that
// --text starts without Qt Gui and the libraries it brings.
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstring>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "rtfdocumentplugin.h"

extern "C" __attribute__((visibility("default"))) int dravik_rtf_document_main(int argc, char** argv,
                                                                               const char* data,
                                                                               long long size) {
  const char* mode = argv[1];
  // Pictures are decoded and made into images: that needs a GUI application.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QByteArray out;
  {
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    rtf::ReadIntoDocument(QByteArray::fromRawData(data, qsizetype(size)), doc);
    if (std::strcmp(mode, "--load") == 0) {
      doc.setTextWidth(660);
      out = QByteArray::number(doc.documentLayout()->documentSize().height()) + '\n';
    } else if (std::strcmp(mode, "--html") == 0) {
      out = doc.toHtml().toUtf8();
    } else {
      out = rtf::Write(doc);
    }
  }
  if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size())) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
