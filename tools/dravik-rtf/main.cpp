// dravik-rtf: reads an RTF file with the program's own reader.
//   --text FILE       prints the text (UTF-8): paragraphs and table cells one
//                     to a line, pictures left out
//   --roundtrip FILE  prints the RTF that the file gives when read and written again
//   --load FILE       reads the file into a document and lays it out 660 pixels wide, as a
//                     box shows it; prints the document's height
//   --html FILE       prints the document the file gives as Qt's HTML (the same content for
//                     a program that has only Qt's own import)
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstring>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

bool readFile(const char* path, QByteArray& out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, qsizetype(n));
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

int usage() {
  std::fputs("usage: dravik-rtf --text FILE | --roundtrip FILE | --load FILE | --html FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const bool text = std::strcmp(argv[1], "--text") == 0;
  const bool roundtrip = std::strcmp(argv[1], "--roundtrip") == 0;
  const bool load = std::strcmp(argv[1], "--load") == 0;
  const bool html = std::strcmp(argv[1], "--html") == 0;
  if (!text && !roundtrip && !load && !html) return usage();
  QByteArray data;
  if (!readFile(argv[2], data)) {
    std::fprintf(stderr, "dravik-rtf: cannot read %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  QByteArray out;
  if (text) {
    // The plain-text reader needs no window system.
    out = rtf::PlainText(data).toUtf8();
    out += '\n';
  } else {
    // Pictures are decoded and made into images: that needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextDocument doc;
    rtf::ReadIntoDocument(data, doc);
    if (load) {
      doc.setTextWidth(660);
      out = QByteArray::number(doc.documentLayout()->documentSize().height()) + '\n';
    } else if (html) {
      out = doc.toHtml().toUtf8();
    } else {
      out = rtf::Write(doc);
    }
  }
  if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size())) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
