#include "rtf/rtfcodepages.h"

#include <array>

#include "platform/codepage.h"

namespace rtf::detail {
namespace {

// Windows-1252 bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char* codecName(int cp) {
  switch (cp) {
    case 932: return "Shift_JIS";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1361: return "johab";
    case 874: return "windows-874";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    default: return nullptr;
  }
}

}  // namespace

// Code page of a font character set (\fcharset).
int CodepageOfCharset(int charset) {
  switch (charset) {
    case 0: return 1252;
    case 2: return 42;  // symbol
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // 1 (default) and unknown: the document's code page
  }
}

char16_t SymbolChar(int cp, unsigned char b) {
  if (cp == kSymbolCodepage && b == 0xB7) return 0x2022;
  if (cp == kWingdingsCodepage) {
    switch (b) {
      case 0x6C: return 0x25CF;
      case 0x6E: return 0x25A0;
      case 0x71: return 0x2751;
      case 0x76: return 0x2756;
      case 0xA7: return 0x25AA;
      case 0xD8: return 0x27A2;
      case 0xFC: return 0x2713;
      default: break;
    }
  }
  return b;
}

void Decoders::append(QString& out, int cp, const char* p, qsizetype n) {
  bool ascii = cp != kWingdingsCodepage;
  for (qsizetype i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    out += QLatin1StringView(p, n);
    return;
  }
  if (cp == 936) {
    out += cp936::toText(QByteArray::fromRawData(p, n));
    return;
  }
  if (cp == 1252) {
    appendCp1252(out, p, n);
    return;
  }
  if (cp == kSymbolCodepage || cp == kWingdingsCodepage) {
    for (qsizetype i = 0; i < n; ++i) out += QChar(SymbolChar(cp, static_cast<unsigned char>(p[i])));
    return;
  }
  QStringDecoder* d = decoder(cp);
  if (!d) {
    appendCp1252(out, p, n);
    return;
  }
  d->resetState();
  out += d->decode(QByteArrayView(p, n));
}

void Decoders::appendCp1252(QString& out, const char* p, qsizetype n) {
  const qsizetype base = out.size();
  out.resize(base + n);
  QChar* o = out.data() + base;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    o[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
  }
}

QStringDecoder* Decoders::decoder(int cp) {
  auto it = cache_.find(cp);
  if (it != cache_.end()) return it->second.get();
  std::unique_ptr<QStringDecoder> d;
  if (const char* name = codecName(cp)) {
    d = std::make_unique<QStringDecoder>(name);
    if (!d->isValid()) d.reset();
  }
  QStringDecoder* raw = d.get();
  cache_.emplace(cp, std::move(d));
  return raw;
}

}  // namespace rtf::detail
