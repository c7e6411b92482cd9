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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

// Reads the whole file: a regular file in one read of its size, anything
// else (or a file that grows meanwhile) a block at a time.
bool readFile(const char* path, QByteArray& out) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  qsizetype size = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) size = qsizetype(st.st_size);
  out.resize(size + 1);  // one byte more, to see the end in the same read
  qsizetype got = 0;
  for (;;) {
    if (got == out.size()) out.resize(got + std::max<qsizetype>(got, 1 << 16));
    const ssize_t n = ::read(fd, out.data() + got, size_t(out.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  ::close(fd);
  out.truncate(got);
  return true;
}

bool writeOut(QByteArrayView b) {
  return std::fwrite(b.data(), 1, size_t(b.size()), stdout) == size_t(b.size());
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
  if (text) {
    // The plain-text reader needs no window system, and its text is written
    // as it is read.
    const bool ok = rtf::WritePlainText(data, writeOut) && writeOut("\n");
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
  }
  QByteArray out;
  {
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
