#include "library/DictationCheck.h"
#include "platform/strings.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <cstdint>

namespace dictation {

namespace {

constexpr char16_t kRightQuote = 0x2019;

bool IsCjk(char16_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }
bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char16_t c) { return IsLetter(c) || (c >= '0' && c <= '9'); }
bool IsApostrophe(char16_t c) { return c == '\'' || c == kRightQuote; }

using Bits = uint64_t;
constexpr int kBits = 64;

// Word sequences as numbers: equal keys get equal numbers. The transcript's
// words are numbered first, so that a number below the transcript's count of
// distinct words has a list of transcript positions.
struct Numbered {
  std::vector<int> a, b;                // transcript, typed
  std::vector<std::vector<int>> where;  // positions in a of each number of a
};

Numbered Number(const std::vector<Word>& a, const std::vector<Word>& b) {
  Numbered n;
  QHash<QString, int> ids;
  ids.reserve(qsizetype(a.size()));
  for (const Word& w : a) {
    auto it = ids.constFind(w.key);
    if (it == ids.constEnd()) it = ids.insert(w.key, int(ids.size()));
    n.a.push_back(*it);
  }
  n.where.resize(ids.size());
  for (int j = 0; j < int(n.a.size()); ++j) n.where[n.a[j]].push_back(j);
  for (const Word& w : b) {
    auto it = ids.constFind(w.key);
    if (it == ids.constEnd()) it = ids.insert(w.key, int(ids.size()));
    n.b.push_back(*it);
  }
  return n;
}

// The bit vector of the positions of symbol s in the pattern, set into eq
// (all zero before) and cleared again by Clear.
void Set(std::vector<Bits>& eq, const Numbered& n, int s, int offset, int length) {
  if (s >= int(n.where.size())) return;
  for (int j : n.where[s])
    if (j >= offset && j < offset + length) eq[(j - offset) / kBits] |= Bits(1) << ((j - offset) % kBits);
}
void Clear(std::vector<Bits>& eq, const Numbered& n, int s, int offset, int length) {
  if (s >= int(n.where.size())) return;
  for (int j : n.where[s])
    if (j >= offset && j < offset + length) eq[(j - offset) / kBits] = 0;
}

// Word-level edit distance of a[lo, hi) and b[blo, bhi), bit-parallel over
// the transcript words (Myers' algorithm in blocks of 64 rows): O(n m / 64).
int EditDistanceWords(const Numbered& n, int lo, int hi, int blo, int bhi) {
  const int m = hi - lo;
  if (m == 0) return bhi - blo;
  if (bhi == blo) return m;
  const int blocks = (m + kBits - 1) / kBits;
  const int lastBit = (m - 1) % kBits;
  std::vector<Bits> pv(blocks, ~Bits(0)), mv(blocks, 0), eq(blocks, 0);
  int score = m;
  for (int i = blo; i < bhi; ++i) {
    Set(eq, n, n.b[i], lo, m);
    int hin = 1;  // the top row: D(0, i) = i grows by one a column
    for (int k = 0; k < blocks; ++k) {
      Bits e = eq[k];
      const Bits p = pv[k], q = mv[k];
      const Bits xv = e | q;
      if (hin < 0) e |= 1;
      const Bits xh = (((e & p) + p) ^ p) | e;
      Bits ph = q | ~(xh | p);
      Bits mh = p & xh;
      const int top = k == blocks - 1 ? lastBit : kBits - 1;
      int hout = 0;
      if ((ph >> top) & 1) hout = 1;
      if ((mh >> top) & 1) hout = -1;
      ph <<= 1;
      mh <<= 1;
      if (hin < 0) mh |= 1;
      else if (hin > 0) ph |= 1;
      pv[k] = mh | ~(xv | ph);
      mv[k] = ph & xv;
      hin = hout;
    }
    score += hin;
    Clear(eq, n, n.b[i], lo, m);
  }
  return score;
}

// A longest common subsequence of a[lo, hi) and b[blo, bhi) as pairs
// (transcript index, typed index) in order, bit-parallel over the transcript
// words (Hyyrö's row vectors, kept for the trace back): O(n m / 64) time and
// m n / 8 bytes. Bit j of row i is 0 where L(i, j + 1) = L(i, j) + 1, L(i, j)
// being the LCS length of the first j transcript and first i typed words.
void CommonWords(const Numbered& n, int lo, int hi, int blo, int bhi, std::vector<std::pair<int, int>>& out) {
  const int m = hi - lo, rows = bhi - blo;
  if (m == 0 || rows == 0) return;
  const int blocks = (m + kBits - 1) / kBits;
  std::vector<Bits> v(size_t(rows + 1) * blocks, ~Bits(0)), eq(blocks, 0);
  for (int i = 1; i <= rows; ++i) {
    const Bits* prev = &v[size_t(i - 1) * blocks];
    Bits* cur = &v[size_t(i) * blocks];
    const int s = n.b[blo + i - 1];
    Set(eq, n, s, lo, m);
    unsigned carry = 0;
    for (int k = 0; k < blocks; ++k) {
      const Bits x = prev[k], u = x & eq[k];
      const Bits s1 = x + u;
      const unsigned c1 = s1 < x;
      const Bits s2 = s1 + carry;
      carry = c1 | (s2 < s1);
      cur[k] = s2 | (x & ~u);
    }
    Clear(eq, n, s, lo, m);
  }
  // L(i, j) = j minus the ones among the row's first j bits.
  auto lengthAt = [&](int i, int j) {
    const Bits* row = &v[size_t(i) * blocks];
    int ones = 0;
    for (int k = 0; k < j / kBits; ++k) ones += std::popcount(row[k]);
    if (j % kBits) ones += std::popcount(row[j / kBits] & ((Bits(1) << (j % kBits)) - 1));
    return j - ones;
  };
  auto step = [&](int i, int j) {  // L(i, j) - L(i, j - 1)
    return int(((v[size_t(i) * blocks + (j - 1) / kBits] >> ((j - 1) % kBits)) & 1) == 0);
  };
  std::vector<std::pair<int, int>> back;
  int i = rows, j = m;
  int here = lengthAt(i, j), up = lengthAt(i - 1, j);
  while (i > 0 && j > 0) {
    if (n.a[lo + j - 1] == n.b[blo + i - 1]) {
      back.emplace_back(lo + j - 1, blo + i - 1);
      --i;
      --j;
      here = up - step(i, j + 1);
      up = i > 0 ? lengthAt(i - 1, j) : 0;
    } else if (up >= here - step(i, j)) {
      --i;  // the typed word is not in the subsequence
      here = up;
      up = i > 0 ? lengthAt(i - 1, j) : 0;
    } else {
      here -= step(i, j);  // nor is the transcript word
      up -= step(i - 1, j);
      --j;
    }
  }
  out.insert(out.end(), back.rbegin(), back.rend());
}

QString TextOf(const QString& text, const Word& w) { return text.mid(w.start, w.length); }

}  // namespace

std::vector<Word> Words(const QString& text) {
  std::vector<Word> words;
  const qsizetype n = text.size();
  const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
  for (qsizetype i = 0; i < n;) {
    const char16_t c = s[i];
    if (IsCjk(c)) {
      words.push_back({int(i), 1, true, QString(QChar(c))});
      ++i;
    } else if (IsAlnum(c)) {
      const qsizetype start = i;
      QString key;
      while (i < n) {
        const char16_t d = s[i];
        if (IsAlnum(d)) {
          key += QChar(d >= 'A' && d <= 'Z' ? d + ('a' - 'A') : d);
        } else if (IsApostrophe(d) && IsLetter(s[i - 1]) && i + 1 < n && IsLetter(s[i + 1])) {
          key += QChar('\'');
        } else {
          break;
        }
        ++i;
      }
      words.push_back({int(start), int(i - start), false, key});
    } else {
      ++i;
    }
  }
  return words;
}

int EditDistance(const QString& a, const QString& b) {
  const qsizetype n = a.size(), m = b.size();
  std::vector<int> row(m + 1);
  for (qsizetype j = 0; j <= m; ++j) row[j] = int(j);
  for (qsizetype i = 1; i <= n; ++i) {
    int diagonal = row[0];
    row[0] = int(i);
    for (qsizetype j = 1; j <= m; ++j) {
      const int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[m];
}

bool SimilarSpelling(const QString& a, const QString& b) {
  const int longer = int(std::max(a.size(), b.size()));
  const int limit = (longer + 2) / 3;
  if (std::abs(int(a.size() - b.size())) > limit) return false;  // the distance is at least that
  return EditDistance(a, b) <= limit;
}

Result Compare(const QString& transcript, const QString& typed) {
  Result r;
  r.typed = Words(typed);
  std::vector<Word> all = Words(transcript);
  r.transcriptHadWords = !all.empty();
  const bool typedHasCjk = std::any_of(r.typed.begin(), r.typed.end(), [](const Word& w) { return w.cjk; });
  for (Word& w : all)
    if (typedHasCjk || !w.cjk) r.transcript.push_back(std::move(w));

  const int n = int(r.transcript.size()), m = int(r.typed.size());
  const Numbered num = Number(r.transcript, r.typed);

  // Equal words at the start and at the end are matched as they stand: that
  // keeps the same lengths and distance, and leaves the bit vectors only
  // the part in between.
  int head = 0;
  while (head < n && head < m && num.a[head] == num.b[head]) ++head;
  int tail = 0;
  while (tail < n - head && tail < m - head && num.a[n - 1 - tail] == num.b[m - 1 - tail]) ++tail;

  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(size_t(std::min(n, m)));
  for (int k = 0; k < head; ++k) pairs.emplace_back(k, k);
  CommonWords(num, head, n - tail, head, m - tail, pairs);
  for (int k = tail - 1; k >= 0; --k) pairs.emplace_back(n - 1 - k, m - 1 - k);

  r.transcriptMarks.assign(n, Mark::Missing);
  r.transcriptPartner.assign(n, -1);
  r.typedMarks.assign(m, Mark::Extra);
  r.typedPartner.assign(m, -1);
  r.typedAfter.assign(m, -1);
  for (const auto& [t, y] : pairs) {
    r.transcriptMarks[t] = Mark::Correct;
    r.transcriptPartner[t] = y;
    r.typedMarks[y] = Mark::Correct;
    r.typedPartner[y] = t;
  }

  // The gaps between matched words: misspellings, and where extra words show.
  int misspelled = 0;
  int t0 = 0, y0 = 0;
  for (size_t g = 0; g <= pairs.size(); ++g) {
    const int t1 = g < pairs.size() ? pairs[g].first : n;
    const int y1 = g < pairs.size() ? pairs[g].second : m;
    for (int y = y0; y < y1; ++y) r.typedAfter[y] = t1 - 1;
    int next = y0;
    for (int t = t0; t < t1 && next < y1; ++t) {
      for (int y = next; y < y1; ++y) {
        if (SimilarSpelling(r.transcript[t].key, r.typed[y].key)) {
          r.transcriptMarks[t] = Mark::Misspelled;
          r.transcriptPartner[t] = y;
          r.typedMarks[y] = Mark::Misspelled;
          r.typedPartner[y] = t;
          ++misspelled;
          next = y + 1;
          break;
        }
      }
    }
    t0 = t1 + 1;
    y0 = y1 + 1;
  }

  Figures& f = r.figures;
  f.words = n;
  f.correct = int(pairs.size());
  f.missing = n - f.correct;
  f.extra = m - f.correct;
  f.misspelled = misspelled;
  f.edits = EditDistanceWords(num, head, n - tail, head, m - tail);
  if (n > 0) {
    f.wer = double(f.edits) / n;
    f.accuracy = double(f.correct) / n;
  }
  return r;
}

QString MarkedText(const QString& transcript, const QString& typed, const Result& r) {
  QString out;
  int at = 0;  // transcript text written up to here
  const int n = int(r.transcript.size());
  // Extra typed words, grouped by the transcript word they follow.
  std::vector<std::vector<int>> extrasAfter(n + 1);
  for (int y = 0; y < int(r.typed.size()); ++y)
    if (r.typedMarks[y] == Mark::Extra) extrasAfter[r.typedAfter[y] + 1].push_back(y);
  auto writeExtras = [&](int slot) {
    for (int y : extrasAfter[slot]) {
      if (!out.isEmpty() && !out.back().isSpace()) out += ' ';
      out += QStringLiteral("{+") + TextOf(typed, r.typed[y]) + QStringLiteral("+}");
    }
  };
  // Extras before the first word go first, each followed by a space.
  for (int y : extrasAfter[0])
    out += QStringLiteral("{+") + TextOf(typed, r.typed[y]) + QStringLiteral("+} ");
  for (int t = 0; t < n; ++t) {
    const Word& w = r.transcript[t];
    out += transcript.mid(at, w.start - at);
    switch (r.transcriptMarks[t]) {
      case Mark::Correct: out += TextOf(transcript, w); break;
      case Mark::Missing: out += QStringLiteral("[-") + TextOf(transcript, w) + QStringLiteral("-]"); break;
      case Mark::Misspelled:
        out += QStringLiteral("[~") + TextOf(transcript, w) + QChar(0x2192) +
               TextOf(typed, r.typed[r.transcriptPartner[t]]) + QStringLiteral("~]");
        break;
      case Mark::Extra: break;
    }
    at = w.start + w.length;
    writeExtras(t + 1);  // after the word, before the punctuation that follows it
  }
  out += transcript.mid(at);
  return out;
}

QString Summary(const Result& r) {
  const Figures& f = r.figures;
  if (!r.transcriptHadWords) return LoadString(IDS_CHECK_EMPTY_TRANSCRIPT);
  if (f.words == 0) return LoadString(IDS_CHECK_ONLY_CHINESE);
  auto percent = [](double x) { return QString::number(x * 100, 'f', 1) + QChar('%'); };
  return LoadString(IDS_CHECK_SUMMARY)
      .arg(percent(f.accuracy), percent(f.wer))
      .arg(f.words)
      .arg(f.correct)
      .arg(f.missing)
      .arg(f.misspelled)
      .arg(f.extra);
}

QByteArray Json(const Figures& f) {
  auto number = [&](double x) {
    return f.words > 0 ? QByteArray::number(x, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
  };
  return "{\"words\": " + QByteArray::number(f.words) + ", \"correct\": " + QByteArray::number(f.correct) +
         ", \"missing\": " + QByteArray::number(f.missing) + ", \"extra\": " + QByteArray::number(f.extra) +
         ", \"misspelled\": " + QByteArray::number(f.misspelled) + ", \"wer\": " + number(f.wer) +
         ", \"accuracy\": " + number(f.accuracy) + "}";
}

}  // namespace dictation
