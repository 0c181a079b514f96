#include "search/result_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivane::search {
namespace {

TEST(ResultText, TermsJoinWithSingleSpaces) {
  EXPECT_EQ(join_terms(std::vector<std::string>{"cast", "light", "on"}), "cast light on");
  EXPECT_EQ(join_terms(std::vector<std::string>{" cast\t", "", "\nlight  on "}), "cast light on");
  EXPECT_EQ(join_terms(std::vector<std::string>{"", " "}), "");
  EXPECT_EQ(join_terms(std::vector<std::string>{}), "");
  EXPECT_EQ(one_line("zoo line one\nline two  "), "zoo line one line two");
}

TEST(ResultText, CutKeepsWholeCharacters) {
  EXPECT_EQ(cut_text("short", 120), "short");
  const std::string latin(130, 'x');
  const std::string cut = cut_text(latin, 120);
  EXPECT_EQ(cut, std::string(119, 'x') + "…");
  EXPECT_EQ(cut_text(std::string(120, 'x'), 120), std::string(120, 'x'));
  // "e" with a combining acute is one character of two code points; a cut
  // never separates them.
  std::string accented;
  for (int i = 0; i < 50; ++i) accented += "e\u0301";
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "e\u0301";
  EXPECT_EQ(cut_text(accented, 10), nine + "…");
  // A cut right after a space does not leave the space before the ellipsis.
  EXPECT_EQ(cut_text("abc def ghi", 5), "abc…");
}

TEST(ResultText, CharactersAreCountedNotBytes) {
  EXPECT_EQ(character_count("", 10), 0u);
  EXPECT_EQ(character_count("light", 10), 5u);
  EXPECT_EQ(character_count("\u1000\u103b\u1037\u103a\u1005", 10), 2u);  // 15 bytes
  EXPECT_EQ(character_count(std::string(500, 'x'), 120), 121u);  // stops once past the limit
}

}  // namespace
}  // namespace lexivane::search
