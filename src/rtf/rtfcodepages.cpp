#include "rtf/rtfcodepages.h"

#include <array>

#include "platform/codepage.h"
#include "rtf/rtfscan.h"

namespace rtf::detail {
namespace {

// Windows-1252 bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// What the Symbol font draws for bytes 0x20..0xFF.
constexpr char16_t kSymbol[224] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0x007F,
    // 0x80..0x9F: no signs
    0x0080,
    0x0081,
    0x0082,
    0x0083,
    0x0084,
    0x0085,
    0x0086,
    0x0087,
    0x0088,
    0x0089,
    0x008A,
    0x008B,
    0x008C,
    0x008D,
    0x008E,
    0x008F,
    0x0090,
    0x0091,
    0x0092,
    0x0093,
    0x0094,
    0x0095,
    0x0096,
    0x0097,
    0x0098,
    0x0099,
    0x009A,
    0x009B,
    0x009C,
    0x009D,
    0x009E,
    0x009F,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0x00F0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0x00FF,
};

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
    // The Mac double-byte code pages are the standard encodings of their
    // languages with a few single-byte signs more.
    case 10001: return "Shift_JIS";
    case 10002: return "Big5";
    case 10003: return "EUC-KR";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-centraleurroman";
    case 10081: return "x-mac-turkish";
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
    case 2: return 42;      // symbol
    case 77: return 10000;  // Mac Roman
    case 78: return 10001;  // Mac Japanese
    case 79: return 10003;  // Mac Korean
    case 80: return 10008;  // Mac Simplified Chinese
    case 81: return 10002;  // Mac Traditional Chinese
    case 83: return 10005;  // Mac Hebrew
    case 84: return 10004;  // Mac Arabic
    case 85: return 10006;  // Mac Greek
    case 86: return 10081;  // Mac Turkish
    case 87: return 10021;  // Mac Thai
    case 88: return 10029;  // Mac Central European
    case 89: return 10007;  // Mac Cyrillic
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
  if (cp == kSymbolCodepage) return b >= 0x20 ? kSymbol[b - 0x20] : b;
  if (cp == kWingdingsCodepage) {
    // The signs that lists use as bullets, and the ticks and crosses.
    switch (b) {
      case 0x6C: return 0x25CF;
      case 0x6E: return 0x25A0;
      case 0x6F: return 0x25A1;
      case 0x71: return 0x2751;
      case 0x75: return 0x25C6;
      case 0x76: return 0x2756;
      case 0x77: return 0x2B25;
      case 0x9E: return 0x00B7;
      case 0x9F: return 0x2022;
      case 0xA0: return 0x25AA;
      case 0xA1: return 0x25CB;
      case 0xA7: return 0x25AA;
      case 0xD8: return 0x27A2;
      case 0xE8: return 0x2794;
      case 0xFB: return 0x2717;
      case 0xFC: return 0x2713;
      case 0xFD: return 0x2612;
      case 0xFE: return 0x2611;
      default: break;
    }
  }
  return b;
}

bool Decoders::append(QString& out, int cp, const char* p, qsizetype n) {
  if (cp != kWingdingsCodepage && cp != kSymbolCodepage) {
    const AsciiRun ascii = ScanAscii(p, n);
    if (ascii != AsciiRun::No) {
      AppendLatin1(out, p, n);
      return ascii == AsciiRun::WithControls;
    }
  }
  return appendDecoded(out, cp, p, n);
}

bool Decoders::appendDecoded(QString& out, int cp, const char* p, qsizetype n) {
  if (cp == 936 || cp == 10008) {  // Mac Simplified Chinese: GB 2312, which GBK holds
    bool controls = false;
    if (appendGbkPairs(out, p, n, controls)) return controls;
    out += cp936::toText(QByteArray::fromRawData(p, n));
    return true;
  }
  if (cp == 1252) {
    appendCp1252(out, p, n);
    return true;
  }
  if (cp == kSymbolCodepage || cp == kWingdingsCodepage) {
    for (qsizetype i = 0; i < n; ++i) out += QChar(SymbolChar(cp, static_cast<unsigned char>(p[i])));
    return true;
  }
  QStringDecoder* d = decoder(cp);
  if (!d) {
    appendCp1252(out, p, n);
    return true;
  }
  d->resetState();
  out += d->decode(QByteArrayView(p, n));
  return true;
}

// The characters of the GBK double-byte codes by lead byte * 256 + trail
// byte, as the platform's code page decodes each (0: not a plain
// character, one that is no text of a paragraph, and every pair that is no
// double-byte code), made once with one decoder call.
const std::vector<char16_t>& gbkPairTable() {
  static const std::vector<char16_t> table = [] {
    constexpr int kTrails = 0xFF - 0x40;  // trail bytes 0x40..0xFE
    QByteArray all(126 * kTrails * 3, Qt::Uninitialized);
    char* w = all.data();
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        *w++ = char(lead);
        *w++ = char(trail);
        *w++ = '\n';
      }
    }
    const QString text = cp936::toText(all);
    std::vector<char16_t> t(256 * 256, 0);
    const char16_t* d = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype pos = 0;
    for (int i = 0; i < 126 * kTrails && pos < size; ++i) {
      qsizetype nl = pos;
      while (nl < size && d[nl] != u'\n') ++nl;
      if (nl == size) break;
      if (nl - pos == 1) {
        const char16_t c = d[pos];
        const int lead = 0x81 + i / kTrails, trail = 0x40 + i % kTrails;
        // (What the table leaves out, the platform's decoder reads, and the
        // text it gives is then looked over for characters to take out.)
        const bool stray = c < 0x20 || c == 0xFDD0 || c == 0xFDD1 || c == 0x2029 || c == 0xFFFC;
        if (c != 0xFFFD && !QChar::isSurrogate(c) && !stray) t[size_t(lead) * 256 + size_t(trail)] = c;
      }
      pos = nl + 1;
    }
    return t;
  }();
  return table;
}

// GBK text of ASCII bytes and double-byte codes only, decoded by table; false
// (nothing appended) for anything else, which the platform's decoder reads.
// controls: set when the text holds an ASCII control (a tab too), the only
// characters of the table's text that may be no text of a paragraph.
bool Decoders::appendGbkPairs(QString& out, const char* p, qsizetype n, bool& controls) {
  if (!m_gbk) m_gbk = gbkPairTable().data();
  const char16_t* const table = m_gbk;
  const qsizetype base = out.size();
  out.resize(base + n);
  char16_t* o = reinterpret_cast<char16_t*>(out.data()) + base;
  qsizetype k = 0;
  bool anyControl = false;
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    if (b < 0x80) {
      o[k++] = b;
      anyControl |= b < 0x20;
      ++i;
      continue;
    }
    const char16_t c = i + 1 < n ? table[b * 256 + static_cast<unsigned char>(p[i + 1])] : 0;
    if (c == 0) {
      out.resize(base);
      return false;
    }
    o[k++] = c;
    i += 2;
  }
  out.resize(base + k);
  controls = anyControl;
  return true;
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
  auto it = m_cache.find(cp);
  if (it != m_cache.end()) return it->second.get();
  std::unique_ptr<QStringDecoder> d;
  if (const char* name = codecName(cp)) {
    d = std::make_unique<QStringDecoder>(name);
    if (!d->isValid()) d.reset();
  }
  QStringDecoder* raw = d.get();
  m_cache.emplace(cp, std::move(d));
  return raw;
}

}  // namespace rtf::detail
