#include "lookup/dictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace lexivane::lookup {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const Dictionary& fixture() {
  static const Dictionary dictionary =
      Dictionary::decode(read_file(LEXIVANE_FIXTURE_DATA "/cenglishtokaren.json"),
                         read_file(LEXIVANE_FIXTURE_DATA "/karentoenglish.json"));
  return dictionary;
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// The fixture's English orders, one table for the page's, this and the
// search provider's tests (tests/fixture_orders.json).
TEST(Dictionary, EnglishKeysInThePagesCollationAndBands) {
  const nlohmann::json orders = nlohmann::json::parse(read_file(LEXIVANE_FIXTURE_ORDERS));
  ASSERT_FALSE(orders.at("english").empty());
  for (const nlohmann::json& row : orders.at("english")) {
    const auto query = row.at("query").get<std::string>();
    const auto keys = row.at("keys").get<std::vector<std::string>>();
    SCOPED_TRACE("query \"" + query + "\"");
    EXPECT_EQ(strings(fixture().match_english(query, 1000)), keys);
    if (query.empty()) {
      EXPECT_EQ(strings(fixture().english_order()), keys);
    }
    // Capitals in the query match as small letters.
    std::string upper = query;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(strings(fixture().match_english(upper, 1000)), keys);
    // A limit keeps the head of the same list.
    for (const std::size_t limit : {0, 1, 2, 9, 10}) {
      SCOPED_TRACE(limit);
      EXPECT_EQ(
          strings(fixture().match_english(query, limit)),
          std::vector<std::string>(keys.begin(), keys.begin() + std::min(limit, keys.size())));
    }
  }
}

TEST(Dictionary, KeysMergeAndSkipAsThePageFilesThem) {
  const Dictionary dictionary = Dictionary::decode(
      R"([{"word":" Light ","verb":"n.","meaning":"one"},{"word":"x"},{"word":null},
          {"word":"  "},{"extra":{"word":"y","list":[1,{"word":"z"}]},"word":"light","verb":"",
           "meaning":"two","n":7}])",
      R"([{"karen":"က","english":"will"}])");
  EXPECT_EQ(strings(dictionary.english_order()), (std::vector<std::string>{"light", "x"}));
  const std::vector<EnglishRecordView> light =
      dictionary.english_records(*dictionary.find_key("light"));
  ASSERT_EQ(light.size(), 2u);
  EXPECT_EQ(light[0].word, " Light ");
  EXPECT_EQ(light[0].verb, "n.");
  EXPECT_EQ(light[1].meaning, "two");
  EXPECT_EQ(dictionary.karen_record(0).english, "will");
  EXPECT_FALSE(dictionary.find_key("Light").has_value());
}

TEST(Dictionary, BadFilesNameTheFileAndRecord) {
  struct Case {
    std::string english, karen, message;
  };
  const Case cases[] = {
      {"[", "[]", "cenglishtokaren.json: not valid JSON"},
      {"{}", "[]", "cenglishtokaren.json: not an array of records"},
      {R"([{"word":"a"},3])", "[]", "cenglishtokaren.json: record 1 is not an object"},
      {R"([{"word":"a","meaning":7}])", "[]",
       "cenglishtokaren.json: record 0: \"meaning\" is not a string"},
      {"[]", R"([{"karen":["x"]}])", "karentoenglish.json: record 0: \"karen\" is not a string"},
      {"[]", "", "karentoenglish.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      Dictionary::decode(c.english, c.karen);
      ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace lexivane::lookup
