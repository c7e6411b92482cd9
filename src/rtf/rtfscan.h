#pragma once
// The reader's byte and character scans, sixteen bytes (eight characters) at
// a time where the processor has SSE2, one at a time elsewhere: the hot
// loops of reading text, so that each costs a fraction of an instruction per
// byte.
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf::detail {

// Bytes that end a run of plain text: '\\', '{', '}', CR, LF and NUL.
inline constexpr std::array<bool, 256> kEndsText = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'\\', '{', '}', '\r', '\n', '\0'}) t[c] = true;
  return t;
}();

// The first byte of [p, end) that ends a run of plain text, or end.
inline const unsigned char* FindTextEnd(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, open)),
                                  _mm_or_si128(_mm_cmpeq_epi8(v, close), _mm_cmpeq_epi8(v, cr))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, zero)));
    if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(mask));
    p += 16;
  }
#endif
  while (p < end && !kEndsText[*p]) ++p;
  return p;
}

// Reads \'hh escapes from p, four at a time, while the four before stop are
// all whole escapes, into out; returns the bytes read, p then after them.
// (The escapes after are read one at a time.)
inline int ReadHexRun(const unsigned char*& p, const unsigned char* stop, char* out) {
  int n = 0;
#if defined(__SSE2__)
  // Each 32-bit lane holds one escape: '\\', '\'', then the two digits.
  const __m128i marks = _mm_set1_epi32(0x275C), low16 = _mm_set1_epi32(0xFFFF);
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), five = _mm_set1_epi8(5);
  const __m128i caseBit = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a'), ten = _mm_set1_epi8(10);
  const __m128i highNibble = _mm_set1_epi32(0xF0);
  while (stop - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i marked = _mm_cmpeq_epi32(_mm_and_si128(v, low16), marks);
    // Digits as c - '0' <= 9, letters of either case as (c | 0x20) - 'a' <= 5 (unsigned).
    const __m128i d = _mm_sub_epi8(v, zero);
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);
    const __m128i l = _mm_sub_epi8(_mm_or_si128(v, caseBit), a);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(l, five), l);
    const int digits = _mm_movemask_epi8(_mm_or_si128(isDigit, isLetter));
    if (_mm_movemask_epi8(marked) != 0xFFFF || (digits & 0xCCCC) != 0xCCCC) break;
    const __m128i value =
        _mm_or_si128(_mm_and_si128(isDigit, d), _mm_and_si128(isLetter, _mm_add_epi8(l, ten)));
    // The first digit (bits 16..19 of the lane) to bits 4..7, the second (bits 24..27) to bits 0..3.
    const __m128i bytes =
        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(value, 12), highNibble), _mm_srli_epi32(value, 24));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
    const int four = _mm_cvtsi128_si32(packed);
    std::memcpy(out + n, &four, 4);
    n += 4;
    p += 16;
  }
#else
  (void)p;
  (void)stop;
  (void)out;
#endif
  return n;
}

// What a run of bytes is: not all below 0x80, all below 0x80 and none below
// 0x20, or all below 0x80 with some below 0x20 (controls, a tab).
enum class AsciiRun { No, Plain, WithControls };

inline AsciiRun ScanAscii(const char* p, qsizetype n) {
  constexpr unsigned long long kHigh = 0x8080808080808080ULL, k60 = 0x6060606060606060ULL;
  unsigned long long high = 0, control = 0;
  // A byte below 0x80 is below 0x20 when adding 0x60 leaves its top bit clear
  // (no carry reaches the next byte).
  auto word = [&](unsigned long long w) {
    high |= w;
    control |= ~(w + k60);
  };
  if (n >= 8) {
    // Eight bytes at a time; the last eight may overlap the ones before.
    for (qsizetype i = 0; i < n; i += 8) {
      unsigned long long w;
      std::memcpy(&w, p + std::min<qsizetype>(i, n - 8), 8);
      word(w);
      if (high & kHigh) return AsciiRun::No;  // text in a code page: no need to look further
    }
  } else {
    for (qsizetype i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(p[i]);
      high |= b;
      control |= b < 0x20 ? 0x80 : 0;
    }
  }
  if (high & kHigh) return AsciiRun::No;
  return (control & kHigh) ? AsciiRun::WithControls : AsciiRun::Plain;
}

// Appends n Latin-1 bytes to out.
inline void AppendLatin1(QString& out, const char* p, qsizetype n) {
  const qsizetype base = out.size();
  out.resize(base + n);
  char16_t* o = reinterpret_cast<char16_t*>(out.data()) + base;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  if (n >= 8) {
    // Eight bytes at a time; the last eight may overlap the ones before
    // (and write the same characters again).
    for (qsizetype i = 0; i < n; i += 8) {
      const qsizetype at = std::min<qsizetype>(i, n - 8);
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at), _mm_unpacklo_epi8(v, zero));
    }
    return;
  }
#endif
  for (qsizetype i = 0; i < n; ++i) o[i] = static_cast<unsigned char>(p[i]);
}

// Whether [p, p + n) may hold a character that is no text of a paragraph
// (IsStrayChar): one below U+0020 (a tab too), U+2029, U+FDD0, U+FDD1 or
// U+FFFC. False means it holds none.
inline bool MayHoldStrayChar(const char16_t* p, qsizetype n) {
#if defined(__SSE2__)
  if (n >= 8) {
    // c < 0x20 as unsigned 16-bit numbers, compared as signed ones with the
    // sign bit turned over; U+FDD0 and U+FDD1 are c & ~1 == U+FDD0.
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    const __m128i below = _mm_set1_epi16(short(0x20 - 0x8000));
    const __m128i ps = _mm_set1_epi16(short(0x2029)), obj = _mm_set1_epi16(short(0xFFFC));
    const __m128i pair = _mm_set1_epi16(short(0xFDD0)), notOne = _mm_set1_epi16(short(0xFFFE));
    __m128i any = _mm_setzero_si128();
    // The last eight may overlap the ones before.
    for (qsizetype i = 0; i < n; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::min<qsizetype>(i, n - 8)));
      const __m128i low = _mm_cmplt_epi16(_mm_xor_si128(v, flip), below);
      const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, ps), _mm_cmpeq_epi16(v, obj)),
                                         _mm_cmpeq_epi16(_mm_and_si128(v, notOne), pair));
      any = _mm_or_si128(any, _mm_or_si128(low, marks));
    }
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c < 0x20 || c == 0x2029 || c == 0xFFFC || (c & 0xFFFE) == 0xFDD0) return true;
  }
  return false;
}

// Whether [p, p + n) holds a or b.
inline bool HoldsEither(const char16_t* p, qsizetype n, char16_t a, char16_t b) {
  qsizetype i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    __m128i any = _mm_setzero_si128();
    // The last eight may overlap the ones before.
    for (; i < n; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + std::min<qsizetype>(i, n - 8)));
      any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
    }
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == a || p[i] == b) return true;
  }
  return false;
}

}  // namespace rtf::detail
