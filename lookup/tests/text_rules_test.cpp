#include "lookup/text_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivane::lookup {
namespace {

TEST(TextRules, TrimRemovesEcmaScriptWhiteSpaceOnly) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"  light \t\n", "light"},
      {"\u00a0\ufeff\u3000light\u2028\u202f", "light"},  // NBSP, BOM, ideographic, LS, NNBSP
      {"\u200blight\u200b", "\u200blight\u200b"},        // zero-width space is not white space
      {" \u1037honour ", "\u1037honour"},
      {"a  b", "a  b"},
      {" \t ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_js(c.text), c.trimmed);
  }
}

TEST(TextRules, LowerCaseIsTheUnicodeDefaultMapping) {
  struct Case {
    std::string text, lower;
  };
  const Case cases[] = {
      {"God X-Ray", "god x-ray"},
      {"\u0130stanbul", "i\u0307stanbul"},   // İ lower-cases to i + combining dot, as in JS
      {"\u039f\u0394\u039f\u03a3", "οδος"},  // final sigma
      {"ÉCOLE", "école"},
      {"ကစၢၢ်", "ကစၢၢ်"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lower_case(c.text), c.lower);
  }
}

TEST(TextRules, TermsJoinWithSingleSpaces) {
  EXPECT_EQ(join_terms(std::vector<std::string>{"cast", "light", "on"}), "cast light on");
  EXPECT_EQ(join_terms(std::vector<std::string>{" cast\t", "", "\nlight  on "}), "cast light on");
  EXPECT_EQ(join_terms(std::vector<std::string>{"", " "}), "");
  EXPECT_EQ(join_terms(std::vector<std::string>{}), "");
  EXPECT_EQ(one_line("zoo line one\nline two  "), "zoo line one line two");
}

TEST(TextRules, CutKeepsWholeCharacters) {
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

TEST(TextRules, MyanmarScriptIsFoundAnywhere) {
  EXPECT_TRUE(has_myanmar_script("ကစၢၢ်"));
  EXPECT_TRUE(has_myanmar_script("light \u1037"));
  EXPECT_TRUE(has_myanmar_script("\uaa60"));  // Extended-A
  EXPECT_FALSE(has_myanmar_script("light on"));
  EXPECT_FALSE(has_myanmar_script(""));
}

}  // namespace
}  // namespace lexivane::lookup
