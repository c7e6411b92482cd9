// The reference of the dictation benchmark: the same figures by the textbook
// method, in plain C++ that links nothing of the program. Words as the check
// takes them from ASCII text (letters and digits, an apostrophe between two
// letters, compared in lower case); the longest common subsequence from a
// full table, the edit distance from two rows. Prints the figures as JSON
// without the misspellings (which depend on the subsequence chosen).
//   dictation_reference TRANSCRIPT TYPED
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < s.size();) {
    if (!alnum(s[i])) {
      ++i;
      continue;
    }
    std::string w;
    while (i < s.size() && (alnum(s[i]) || (s[i] == '\'' && i > 0 && letter(s[i - 1]) && i + 1 < s.size() &&
                                            letter(s[i + 1])))) {
      w += char(std::tolower(static_cast<unsigned char>(s[i])));
      ++i;
    }
    out.push_back(w);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::vector<std::string> text[2];
  for (int k = 0; k < 2; ++k) {
    std::ifstream f(argv[1 + k], std::ios::binary);
    if (!f) return 1;
    std::stringstream ss;
    ss << f.rdbuf();
    text[k] = Words(ss.str());
  }
  const auto& a = text[0];
  const auto& b = text[1];
  const size_t n = a.size(), m = b.size();
  std::vector<unsigned> l((n + 1) * (m + 1), 0);
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      l[i * (m + 1) + j] = a[i - 1] == b[j - 1] ? l[(i - 1) * (m + 1) + j - 1] + 1
                                                : std::max(l[(i - 1) * (m + 1) + j], l[i * (m + 1) + j - 1]);
  // Trace one subsequence back, as a marking needs.
  size_t i = n, j = m, matched = 0;
  while (i > 0 && j > 0) {
    if (a[i - 1] == b[j - 1]) {
      ++matched;
      --i;
      --j;
    } else if (l[(i - 1) * (m + 1) + j] >= l[i * (m + 1) + j - 1]) {
      --i;
    } else {
      --j;
    }
  }
  std::vector<unsigned> row(m + 1), next(m + 1);
  for (size_t y = 0; y <= m; ++y) row[y] = unsigned(y);
  for (size_t x = 1; x <= n; ++x) {
    next[0] = unsigned(x);
    for (size_t y = 1; y <= m; ++y)
      next[y] = std::min({row[y] + 1, next[y - 1] + 1, row[y - 1] + (a[x - 1] == b[y - 1] ? 0u : 1u)});
    std::swap(row, next);
  }
  const double words = double(n);
  std::printf(
      "{\"words\": %zu, \"correct\": %zu, \"missing\": %zu, \"extra\": %zu, \"wer\": %.6f, \"accuracy\": "
      "%.6f}\n",
      n, matched, n - matched, m - matched, n ? row[m] / words : 0.0, n ? matched / words : 0.0);
  return 0;
}
