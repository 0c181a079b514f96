// Tests of the semantic-version parser: accepted texts with their parts and
// round trip, and texts that must be refused.
#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

namespace lexivane::config {
namespace {

TEST(SemanticVersion, ParsesValidTexts) {
  struct Case {
    const char* text;
    SemanticVersion expected;
  };
  const Case cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"1.2.3-beta.1+build.5", {1, 2, 3, "beta.1", "build.5"}},
      {"10.20.30-alpha-1", {10, 20, 30, "alpha-1", ""}},
      {"1.0.0+001.sha-5114f85", {1, 0, 0, "", "001.sha-5114f85"}},
      {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
      {"18446744073709551615.0.0", {18446744073709551615u, 0, 0, "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto version = parse_semantic_version(c.text);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, c.expected);
    // The round trip shows that no character was dropped or normalised, such as the leading zeros
    // of the build identifier "001".
    EXPECT_EQ(version->to_string(), c.text);
  }
}

TEST(SemanticVersion, RefusesMalformedTexts) {
  // Some texts fail only after a suffix is cut off: "-1.0.0" leaves an empty core, "1.0.-0" leaves
  // "1.0." with an empty third part, and "1.0.0-+b" loses its build part first and then has an
  // empty pre-release. The last number is one above the 64-bit maximum.
  const char* const cases[] = {
      "",
      "1",
      "1.0",
      "1.0.0.0",
      "01.0.0",
      "1.00.0",
      "a.b.c",
      "1.0.x",
      "1..0",
      ".1.0.0",
      "1.0.0.",
      " 1.0.0",
      "1.0.0-",
      "1.0.0+",
      "1.0.0-+b",
      "1.0.0-a..b",
      "1.0.0-01",
      "1.0.0-a_b",
      "1.0.0+b+c",
      "-1.0.0",
      "+1.0.0",
      "1.0.-0",
      "18446744073709551616.0.0",
  };
  for (const auto* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_semantic_version(text).has_value());
  }
}

}  // namespace
}  // namespace lexivane::config
