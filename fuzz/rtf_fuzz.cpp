// The RTF reader on any bytes: it must neither crash nor hang, its two
// sinks (document and plain text) must give the same text, and what the
// writer makes of the document must read back to that text.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "rtf_fuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // images and fonts need it; it lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString plain = rtf::PlainText(in);
  QTextDocument doc;
  rtf::ReadIntoDocument(in, doc);
  const QString text = rtf::DocumentText(doc);
  if (text != plain) {
    std::fprintf(stderr, "document and plain text differ:\n[%s]\n[%s]\n", qPrintable(text),
                 qPrintable(plain));
    std::abort();
  }
  const QByteArray written = rtf::Write(doc);
  QTextDocument back;
  rtf::ReadIntoDocument(written, back);
  const QString again = rtf::DocumentText(back);
  if (again != text) {
    std::fprintf(stderr, "written RTF reads back different:\n[%s]\n[%s]\n", qPrintable(text),
                 qPrintable(again));
    std::abort();
  }
  return 0;
}
