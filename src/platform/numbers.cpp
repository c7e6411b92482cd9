/*
 * Reads integers and reals from raw bytes and formats reals as text. Both parsers skip blanks,
 * take at most one sign, read the magnitude within the array's bounds and apply the sign last;
 * they report no error, so 0 can also mean unreadable text. The formatter rounds first and lets
 * the rounded exponent choose the notation.
 */
#include "platform/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

int RtAtoi(const QByteArray& text) {
  const char* p = text.constData();
  const char* end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) {
    neg = *p == '-';
    ++p;
  }
  long long v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    // The cap is one above INT_MAX so that -2147483648 survives the negation below. Capping at
    // each digit also keeps v from overflowing long long, however long the number is:
    // "99999999999" stays at 2147483648 and returns 2147483647.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    ++p;
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double RtAtof(const QByteArray& text) {
  const char* p = text.constData();
  const char* end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) {
    neg = *p == '-';
    ++p;
  }
  // Only decimal numbers: no "inf", "nan" or hexadecimal forms.
  if (p >= end || !((*p >= '0' && *p <= '9') || *p == '.')) return 0.0;
  double v = 0.0;
  auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    v = HUGE_VAL;  // from_chars leaves v alone; keep the sign of the overflow
    // An underflow (tiny number) is read as 0 by the runtime too.
    const char* q = p;
    while (q < end && *q != 'e' && *q != 'E') ++q;
    // Both range errors arrive with the same code: 1e400 keeps HUGE_VAL, while the minus after the
    // e in 1e-400 selects 0.
    if (q + 1 < end && q[1] == '-') v = 0.0;
  } else if (r.ec != std::errc()) {
    return 0.0;
  }
  return neg ? -v : v;
}

QByteArray RtGcvt(double value, int digits) {
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  // Negative zero equals 0.0 too, so it prints without a sign.
  if (value == 0.0 || !std::isfinite(value)) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return "0";
  }
  // Round to the significant digits first; its exponent decides the form.
  char buf[64];
  // One digit stands before the point, hence digits - 1 decimals. Rounding can raise the exponent:
  // 9.9996 to four digits becomes 1.000e+01, so exp10 is 1, not 0.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  std::string s(buf);
  const size_t epos = s.find('e');
  const int exp10 = std::atoi(s.c_str() + epos + 1);
  std::string out;
  if (exp10 >= -1 && exp10 < digits) {
    // For 12.25 and 8 digits, exp10 is 1, which leaves 6 decimals: 12.250000, trimmed to 12.25.
    std::snprintf(buf, sizeof buf, "%.*f", digits - 1 - exp10, value);
    out = buf;
    // The point stops the trimming below. Without it, 100 at three digits would shrink to 1
    // instead of becoming "100.".
    if (out.find('.') == std::string::npos) out += '.';
    while (out.back() == '0') out.pop_back();
  } else {
    std::string mant = s.substr(0, epos);
    if (mant.find('.') == std::string::npos) mant += '.';
    while (mant.back() == '0') mant.pop_back();
    std::snprintf(buf, sizeof buf, "e%c%03d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    out = mant + buf;
  }
  return QByteArray::fromStdString(out);
}
