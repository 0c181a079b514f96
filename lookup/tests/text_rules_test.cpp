/*
 * Checks the text helpers for trimming, lower-casing and finding Myanmar script, each against
 * short literal texts.
 */
#include "lookup/text_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lexivane::lookup {
namespace {

// Only the ends are cut: the two spaces in "a  b" stay, and text made of white space alone becomes
// empty.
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

// The mapping looks at context and may change the length: a capital sigma at the end of a word
// becomes ς, not σ, and İ grows from one code point to two.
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

// One character is enough, even a lone combining mark after Latin text.
TEST(TextRules, MyanmarScriptIsFoundAnywhere) {
  EXPECT_TRUE(has_myanmar_script("ကစၢၢ်"));
  EXPECT_TRUE(has_myanmar_script("light \u1037"));
  EXPECT_TRUE(has_myanmar_script("\uaa60"));  // Extended-A
  EXPECT_FALSE(has_myanmar_script("light on"));
  EXPECT_FALSE(has_myanmar_script(""));
}

}  // namespace
}  // namespace lexivane::lookup
