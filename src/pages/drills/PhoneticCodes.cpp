#include "pages/drills/PhoneticCodes.h"

#include "platform/codepage.h"

namespace {

// Code of the phonetic font -> IPA symbol. This table is the one place that
// knows the font's codes; a correction is one line here.
struct PhoneticCode {
  char code;
  char16_t ipa;
};
constexpr PhoneticCode kCodes[] = {
    {'5', u'\u02C8'},   // ˈ primary stress
    {'7', u'\u02CC'},   // ˌ secondary stress
    {'9', u'\u02CC'},   // ˌ secondary stress
    {'A', u'\u00E6'},   // æ
    {'B', u'\u0251'},   // ɑ
    {'C', u'\u0254'},   // ɔ
    {'E', u'\u0259'},   // ə
    {'F', u'\u0283'},   // ʃ
    {'I', u'\u026A'},   // ɪ
    {'J', u'\u028A'},   // ʊ
    {':', u'\u02D0'},   // ː length
    {'N', u'\u014B'},   // ŋ
    {'Q', u'\u028C'},   // ʌ
    {'R', u'\u0254'},   // ɔ
    {'T', u'\u00F0'},   // ð
    {'U', u'u'},        // u
    {'V', u'\u0292'},   // ʒ
    {'W', u'\u03B8'},   // θ
    {'Z', u'\u025B'},   // ɛ
    {'\\', u'\u025C'},  // ɜ
    {'^', u'\u0261'},   // ɡ
};

}  // namespace

QChar PhoneticSymbol(char code) {
  for (const PhoneticCode& c : kCodes)
    if (c.code == code) return QChar(c.ipa);
  return QChar();
}

QString PhoneticToIpa(const QByteArray& codes) {
  QString out;
  out.reserve(codes.size());
  qsizetype i = 0;
  while (i < codes.size()) {
    const unsigned char b = static_cast<unsigned char>(codes[i]);
    if (b >= 0x80) {
      // Outside ASCII: a character of the code page (two bytes from a lead
      // byte 0x81..0xFE), shown as such.
      const qsizetype n = (b >= 0x81 && b <= 0xFE && i + 1 < codes.size()) ? 2 : 1;
      out += cp936::toText(codes.mid(i, n));
      i += n;
      continue;
    }
    const QChar s = PhoneticSymbol(static_cast<char>(b));
    out += s.isNull() ? QChar(b) : s;
    ++i;
  }
  return out;
}
