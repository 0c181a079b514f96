/*
 * Checks the search inside meanings in both directions: Karen text to English keys, and English
 * words to Karen record indexes. Queries and expected lists come from the "inside" section of a
 * shared JSON file, which also holds the records for the dictionary. The table test runs each
 * query through a prepared index and through the matching one-query function, and both must give
 * the same list.
 */
#include "lookup/inside_meanings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace lexivane::lookup {
namespace {

// Copies the section into the static, since the parsed document is a temporary that dies when the
// lambda returns.
const nlohmann::json& inside() {
  static const nlohmann::json section = [] {
    std::ifstream in(LEXIVANE_LOOKUP_HINTS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).at("inside");
  }();
  return section;
}

// decode takes file text, so the two parsed record lists are dumped back to JSON first.
const Dictionary& dictionary() {
  static const Dictionary decoded =
      Dictionary::decode(inside().at("english").dump(), inside().at("karen").dump());
  return decoded;
}

// Positions mean something only in the dictionary they came from, so pass results computed over
// dictionary() alone.
std::vector<std::string> keys_of(const std::vector<std::uint32_t>& positions) {
  std::vector<std::string> keys;
  for (const std::uint32_t position : positions) keys.emplace_back(dictionary().key(position));
  return keys;
}

// The page's table (tests/lookup_hints.json, "inside"): the same answers in
// the same order, through the prepared indexes and the one-query functions.
TEST(InsideMeanings, TheSharedCaseTable) {
  const KarenMeaningIndex meanings(dictionary());
  const EnglishGlossIndex glosses(dictionary());
  ASSERT_FALSE(inside().at("cases").empty());
  for (const nlohmann::json& row : inside().at("cases")) {
    const auto query = row.at("query").get<std::string>();
    SCOPED_TRACE(row.at("why").get<std::string>() + ": \"" + query + "\"");
    // Rows of the "karen" view list key texts; other rows list record indexes, compared as
    // numbers.
    if (row.at("view") == "karen") {
      const auto keys = row.at("keys").get<std::vector<std::string>>();
      EXPECT_EQ(keys_of(meanings.find(query, 100)), keys);
      EXPECT_EQ(keys_of(keys_with_karen_meaning(dictionary(), query, 100)), keys);
    } else {
      const auto records = row.at("records").get<std::vector<std::uint32_t>>();
      EXPECT_EQ(glosses.find(query, 100), records);
      EXPECT_EQ(karen_records_with_english_word(dictionary(), query, 100), records);
    }
  }
}

TEST(InsideMeanings, ALimitKeepsTheHeadOfTheList) {
  for (const std::size_t limit : {0, 1, 2, 3}) {
    SCOPED_TRACE(limit);
    // The full answer for "the" is records 0 and 4, so limit 1 leaves {0} and limit 3 still gives
    // both.
    const std::vector<std::uint32_t> all{0, 4};
    EXPECT_EQ(karen_records_with_english_word(dictionary(), "the", limit),
              std::vector<std::uint32_t>(all.begin(), all.begin() + std::min(limit, all.size())));
    const std::vector<std::string> keys{"a", "abbot"};
    EXPECT_EQ(keys_of(keys_with_karen_meaning(dictionary(), "ခါ", limit)),
              std::vector<std::string>(keys.begin(), keys.begin() + std::min(limit, keys.size())));
  }
}

TEST(InsideMeanings, BadInputFindsNothing) {
  std::string paste;
  for (int i = 0; i < 4000; ++i) paste += "ခါ ";
  std::string english;
  for (int i = 0; i < 800; ++i) english += "the mountain ";
  // After the long paste come two ill-formed queries: 0xFF occurs nowhere in UTF-8, and E1 80 is a
  // three-byte character without its last byte.
  for (const std::string& query : {paste, std::string("ခါ\xFF"), std::string("\xE1\x80")}) {
    EXPECT_TRUE(keys_with_karen_meaning(dictionary(), query, 5).empty());
  }
  for (const std::string& query : {english, std::string("mist\xFF"), std::string("\xC3")}) {
    EXPECT_TRUE(karen_records_with_english_word(dictionary(), query, 5).empty());
  }
  // Empty arrays are valid files, so this dictionary decodes and simply has nothing to find.
  const Dictionary empty = Dictionary::decode("[]", "[]");
  EXPECT_TRUE(keys_with_karen_meaning(empty, "ခါ", 5).empty());
  EXPECT_TRUE(karen_records_with_english_word(empty, "the", 5).empty());
}

}  // namespace
}  // namespace lexivane::lookup
