#pragma once
// The reader's byte and character scans, sixteen bytes (eight characters) at
// a time where the processor has SSE2, one at a time elsewhere: the hot
// loops of reading text, so that each costs a fraction of an instruction per
// byte.
#include <QtGlobal>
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

// Whether every byte of [p, p + n) is below 0x80.
inline bool AllAscii(const char* p, qsizetype n) {
  qsizetype i = 0;
  unsigned long long high = 0;
  for (; i + 8 <= n; i += 8) {
    unsigned long long w;
    std::memcpy(&w, p + i, 8);
    high |= w;
  }
  for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

// Whether a character of [p, p + n) is below U+0020 or above U+2028: text
// that may hold a character that is no text of a paragraph.
inline bool MayHoldStrayChar(const char16_t* p, qsizetype n) {
  qsizetype i = 0;
#if defined(__SSE2__)
  // c - 0x20 > 0x2008 as unsigned 16-bit numbers, compared as signed ones
  // with the sign bit turned over.
  const __m128i shift = _mm_set1_epi16(short(0x8000 - 0x20));
  const __m128i limit = _mm_set1_epi16(short(0x2008 - 0x8000));
  __m128i any = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    any = _mm_or_si128(any, _mm_cmpgt_epi16(_mm_add_epi16(v, shift), limit));
  }
  if (_mm_movemask_epi8(any)) return true;
#endif
  bool suspect = false;
  for (; i < n; ++i) suspect |= char16_t(p[i] - 0x20) > char16_t(0x2028 - 0x20);
  return suspect;
}

}  // namespace rtf::detail
