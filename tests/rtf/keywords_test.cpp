// The reader's table of control words: each known word is found as itself,
// and words that differ from one in length or in any letter (before, at and
// past the sixteen letters the lookup packs) are not taken for it.
#include <gtest/gtest.h>

#include <string>

#include "rtf/rtfparser.h"

namespace {

using rtf::detail::FindKeyword;
using rtf::detail::Keywords;

// The entry for word, or an empty name when there is none.
std::string found(const std::string& word) {
  const rtf::detail::Keyword* k = FindKeyword(word);
  return k ? std::string(k->name) : std::string();
}

TEST(Keywords, EachWordIsFoundAsItself) {
  ASSERT_GT(Keywords().size(), 100u);
  for (const rtf::detail::Keyword& k : Keywords()) {
    const std::string name(k.name);
    EXPECT_EQ(FindKeyword(name), &k) << name;
  }
}

TEST(Keywords, NearMissesAreOtherWordsOrNone) {
  for (const rtf::detail::Keyword& k : Keywords()) {
    const std::string name(k.name);
    std::vector<std::string> misses = {name + "z", name + "a", name.substr(0, name.size() - 1),
                                       std::string(40 - name.size() % 8, 'q') + name};
    for (size_t i = 0; i < name.size(); ++i) {
      for (char c : {'a', 'z', 'A'}) {
        std::string w = name;
        if (w[i] == c) continue;
        w[i] = c;
        misses.push_back(w);
      }
    }
    for (const std::string& w : misses) {
      const std::string got = found(w);
      EXPECT_TRUE(got.empty() || got == w) << w << " found as " << got;
    }
  }
}

TEST(Keywords, WordsTooLongOrEmptyAreNone) {
  EXPECT_EQ(FindKeyword(""), nullptr);
  EXPECT_EQ(FindKeyword(std::string(33, 'b')), nullptr);
  EXPECT_EQ(found("par"), "par");
  EXPECT_EQ(found("listoverridetable"), "listoverridetable");
  EXPECT_EQ(found("listoverridetablx"), "");
}

}  // namespace
