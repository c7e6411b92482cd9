/*
 * Loads whole files as bytes, guesses their encoding, and writes text out as UTF-8. ReadFile
 * throws on failure, while Print returns false.
 */
#include "subcommand.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>

#include "platform/codepage.h"
#include "rtf/rtfreader.h"

namespace check {

QByteArray ReadFile(const QString& path) {
  // The path goes into the error as the program's paths do: GBK bytes.
  const QByteArray shown = cp936::fromText(path);
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!f) throw FileErrorFromErrno(errno, shown);
  QByteArray data;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, qsizetype(n));
  // Saved before fclose, which may overwrite errno.
  const int err = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (err) throw FileErrorFromErrno(err, shown);
  return data;
}

QString DecodeText(const QByteArray& bytes) {
  if (bytes.startsWith("{\\rtf")) return rtf::PlainText(bytes);
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // GBK comes last because its decoder cannot rule out UTF-8 input. The GBK bytes D6 D0 fail here,
  // since D0 is no continuation byte, and so reach cp936.
  if (!utf8.hasError()) return text;
  return cp936::toText(bytes);
}

bool Print(const QString& text) {
  const QByteArray out = text.toUtf8();
  if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size())) return false;
  // Buffered output may fail only when flushed, for instance on a full disk.
  return std::fflush(stdout) == 0;
}

void PrintError(const QString& message) {
  std::fprintf(stderr, "dravik-check: %s\n", message.toUtf8().constData());
}

}  // namespace check
