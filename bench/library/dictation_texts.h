/*
 * Generates a pair of ASCII texts in memory: a transcript drawn at random from a word list, and a
 * copy of it with a small share of the words dropped, altered or added to. One generator runs
 * through a whole call, choosing the sentence lengths, the words and the faults in turn, so the
 * pair depends on the seed, the word count, the list and the order of the draws. Changing any of
 * these gives other texts, and figures measured before and after are then not comparable.
 */
#pragma once
// The texts of the dictation benchmarks: a transcript of whole sentences
// from a fixed vocabulary, and a typed dictation of it with the faults
// students make (missed words, misspellings, extra words, a missed sentence
// now and then), both made from a fixed seed so every run compares the same.
#include <random>
#include <string>
#include <vector>

namespace bench_texts {

// Built at the first call and shared after that. Words are picked by index modulo the list's size,
// so adding, removing or reordering an entry changes the texts of a given seed.
inline const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words{
      "the",        "a",           "of",         "to",        "and",         "in",          "is",
      "it",         "that",        "was",        "for",       "on",          "are",         "with",
      "as",         "they",        "be",         "at",        "one",         "have",        "this",
      "from",       "by",          "hot",        "word",      "but",         "what",        "some",
      "we",         "can",         "out",        "other",     "were",        "all",         "there",
      "when",       "up",          "use",        "your",      "how",         "said",        "an",
      "each",       "she",         "which",      "do",        "their",       "time",        "if",
      "will",       "way",         "about",      "many",      "then",        "them",        "write",
      "would",      "like",        "so",         "these",     "her",         "long",        "make",
      "thing",      "see",         "him",        "two",       "has",         "look",        "more",
      "day",        "could",       "go",         "come",      "did",         "number",      "sound",
      "no",         "most",        "people",     "my",        "over",        "know",        "water",
      "than",       "call",        "first",      "who",       "may",         "down",        "side",
      "been",       "now",         "find",       "any",       "new",         "work",        "part",
      "take",       "get",         "place",      "made",      "live",        "where",       "after",
      "back",       "little",      "only",       "round",     "man",         "year",        "came",
      "show",       "every",       "good",       "me",        "give",        "our",         "under",
      "name",       "very",        "through",    "just",      "form",        "sentence",    "great",
      "think",      "say",         "help",       "low",       "line",        "differ",      "turn",
      "cause",      "much",        "mean",       "before",    "move",        "right",       "boy",
      "old",        "too",         "same",       "tell",      "does",        "set",         "three",
      "want",       "air",         "well",       "also",      "play",        "small",       "end",
      "put",        "home",        "read",       "hand",      "port",        "large",       "spell",
      "add",        "even",        "land",       "here",      "must",        "big",         "high",
      "such",       "follow",      "act",        "why",       "ask",         "men",         "change",
      "went",       "light",       "kind",       "off",       "need",        "house",       "picture",
      "try",        "us",          "again",      "animal",    "point",       "mother",      "world",
      "near",       "build",       "self",       "earth",     "father",      "head",        "stand",
      "own",        "page",        "should",     "country",   "found",       "answer",      "school",
      "grow",       "study",       "still",      "learn",     "plant",       "cover",       "food",
      "sun",        "four",        "between",    "state",     "keep",        "eye",         "never",
      "last",       "let",         "thought",    "city",      "tree",        "cross",       "farm",
      "hard",       "start",       "might",      "story",     "saw",         "far",         "sea",
      "draw",       "left",        "late",       "run",       "don't",       "while",       "press",
      "close",      "night",       "real",       "life",      "few",         "north",       "government",
      "university", "environment", "experience", "important", "information", "development", "knowledge",
      "community",  "education"};
  return words;
}

// A transcript of about `words` words in sentences, and its typed dictation.
struct Texts {
  // One sentence a line in both; the transcript's lines end in a full stop, the typed ones do not.
  std::string transcript, typed;
};

// Needs a non-empty word. The first letter stays in place, so a sentence's capital survives.
inline std::string Misspell(std::string w, std::mt19937& rng) {
  // Also keeps the modulo below from a zero divisor at two letters; "of" becomes "off".
  if (w.size() < 3) return w + w.back();
  // An inner position, from 1 to size - 2. For "word" with i = 1 the three cases give "wrod",
  // "wrd" and "woord".
  const size_t i = 1 + rng() % (w.size() - 2);
  switch (rng() % 3) {
    case 0: std::swap(w[i], w[i + 1 < w.size() ? i + 1 : i - 1]); break;
    case 1: w.erase(i, 1); break;
    default: w.insert(i, 1, w[i]); break;
  }
  return w;
}

// Plain modulo on mt19937, whose sequence the standard fixes, gives the same choices with any
// standard library; the standard distributions would not.
inline Texts Make(int words, unsigned seed = 4) {
  std::mt19937 rng(seed);
  const auto& v = Vocabulary();
  Texts t;
  int made = 0, sentence = 0;
  while (made < words) {
    const int length = 8 + int(rng() % 8);
    // Sentences 40, 80 and so on. With 8 to 15 words each, 500 words make 34 to 63 sentences, so
    // at most one is missed.
    const bool missed = ++sentence % 40 == 0;  // a sentence the student did not catch
    std::string spoken, typed;
    // Dropped words count too, and the last sentence is cut short to stop at the requested number.
    for (int k = 0; k < length && made < words; ++k, ++made) {
      std::string w = v[rng() % v.size()];
      if (k == 0) w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
      spoken += (k ? " " : "") + w;
      // One draw decides the word's fate: 0 to 3 dropped, 4 to 6 misspelled, 98 and 99 followed by
      // an extra word, the rest copied. It is made in a missed sentence too.
      const unsigned r = rng() % 100;
      if (missed || r < 4) continue;  // missed word
      typed += typed.empty() || typed.back() == '\n' ? "" : " ";
      if (r < 7) typed += Misspell(w, rng);  // misspelled
      else typed += w;
      if (r >= 98) typed += " " + v[rng() % v.size()];  // an extra word
    }
    t.transcript += spoken + ".\n";
    // A sentence with nothing typed leaves no blank line.
    if (!typed.empty() && typed.back() != '\n') typed += '\n';
    t.typed += typed;
  }
  return t;
}

}  // namespace bench_texts
