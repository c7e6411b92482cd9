#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cp936 {
namespace {

bool isLead(unsigned char b) { return isLeadByte(b); }
bool isDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// A GB18030 four-byte sequence: lead, digit, lead, digit.
bool isFourByte(const QByteArray& s, qsizetype i) {
  if (i + 3 >= s.size()) return false;
  auto b = [&](qsizetype k) { return static_cast<unsigned char>(s[i + k]); };
  return isLead(b(0)) && isDigitByte(b(1)) && isLead(b(2)) && isDigitByte(b(3));
}

// Decodes a whole GBK text. Opening a converter costs more than decoding a
// short name, and names are decoded by the thousand (every row a tree
// paints), so each thread keeps one and starts it afresh for every text,
// which gives what a new one would. ASCII needs no converter.
QString decodeGbk(QByteArrayView bytes) {
  bool ascii = true;
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii && !bytes.isEmpty()) return QString::fromLatin1(bytes);
  thread_local QStringDecoder gbk("GBK");
  gbk.resetState();
  QString out = gbk.decode(bytes);
  gbk.resetState();
  return out;
}

}  // namespace

QString toText(const QByteArray& bytes) {
  // Fast path: nothing that looks like a four-byte sequence.
  bool anyFour = false;
  for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
    if (isLead(static_cast<unsigned char>(bytes[i])) &&
        isDigitByte(static_cast<unsigned char>(bytes[i + 1]))) {
      anyFour = true;
      break;
    }
  }
  if (!anyFour) return decodeGbk(bytes);
  QString out;
  out.reserve(bytes.size());
  qsizetype runStart = 0;
  qsizetype i = 0;
  auto flush = [&](qsizetype end) {
    if (end > runStart) out += decodeGbk(QByteArrayView(bytes).sliced(runStart, end - runStart));
  };
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
    } else if (isFourByte(bytes, i)) {
      flush(i);
      QStringDecoder gb("GB18030");
      out += gb.decode(QByteArrayView(bytes).sliced(i, 4));
      i += 4;
      runStart = i;
    } else if (isLead(b) && i + 1 < bytes.size()) {
      i += 2;
    } else {
      ++i;
    }
  }
  flush(bytes.size());
  return out;
}

QByteArray fromText(const QString& text) {
  QStringEncoder gbk("GBK");
  QByteArray all = gbk.encode(text);
  if (!gbk.hasError()) return all;
  // Some character has no CP936 code: encode one code point at a time.
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    qsizetype len =
        (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    QStringView one = QStringView(text).sliced(i, len);
    QStringEncoder e("GBK");
    QByteArray b = e.encode(one);
    if (e.hasError()) {
      QStringEncoder gb("GB18030");
      b = gb.encode(one);
    }
    out += b;
    i += len;
  }
  return out;
}

qsizetype charLength(const QByteArray& bytes, qsizetype i) {
  const unsigned char b = static_cast<unsigned char>(bytes[i]);
  if (!isLead(b)) return 1;
  if (isFourByte(bytes, i)) return 4;
  if (i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) return 2;
  return 1;
}

bool isLoneLead(const QByteArray& bytes, qsizetype i) {
  return isLead(static_cast<unsigned char>(bytes[i])) && charLength(bytes, i) == 1;
}

qsizetype indexOfChar(const QByteArray& bytes, char c, qsizetype from) {
  for (qsizetype i = 0; i < bytes.size();) {
    if (i >= from && bytes[i] == c) return i;
    i += charLength(bytes, i);
  }
  return -1;
}

bool canEncode(const QString& text) {
  QStringEncoder gbk("GBK");
  // The encoder works when its result is taken.
  [[maybe_unused]] const QByteArray encoded = gbk.encode(text);
  return !gbk.hasError();
}

}  // namespace cp936
