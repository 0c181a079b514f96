#include "lookup/dictionary.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lexivane::lookup {
namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(std::string(LEXIVANE_FIXTURE_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const Dictionary& fixture() {
  static const Dictionary dictionary =
      Dictionary::decode(read_file("cenglishtokaren.json"), read_file("karentoenglish.json"));
  return dictionary;
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// The fixture's keys in the English view's order for the empty query and for
// "a" (tests/e2e/fixture_keys.mjs holds the same lists as the page shows them).
TEST(Dictionary, EnglishKeysInThePagesCollationAndBands) {
  const std::vector<std::string> all = {"(a name) to conjure with",
                                        "a",
                                        "a bone to pick",
                                        "aback",
                                        "abandon / abandonment",
                                        "abase",
                                        "abbot",
                                        "abyss",
                                        "acceptable",
                                        "alight",
                                        "blight",
                                        "cast light on",
                                        "delight",
                                        "demigod",
                                        "dishonour",
                                        "god",
                                        "honor / honour",
                                        "\u1037honour",
                                        "light",
                                        "lighten",
                                        "lighter",
                                        "march",
                                        "non --",
                                        "time-honoured",
                                        "to keep tab on",
                                        "unenlightened",
                                        "vulnerable",
                                        "wabble / wobble",
                                        "water table",
                                        "x",
                                        "x-ray",
                                        "x'mas",
                                        "xantheine",
                                        "xchromosome",
                                        "zoo",
                                        "\u103estain",
                                        "\u103estare"};
  EXPECT_EQ(strings(fixture().english_order()), all);
  EXPECT_EQ(strings(fixture().match_english("", 1000)), all);

  const std::vector<std::string> for_a = {"a",
                                          "a bone to pick",
                                          "aback",
                                          "abandon / abandonment",
                                          "abase",
                                          "abbot",
                                          "abyss",
                                          "acceptable",
                                          "alight",
                                          "(a name) to conjure with",
                                          "cast light on",
                                          "march",
                                          "to keep tab on",
                                          "vulnerable",
                                          "wabble / wobble",
                                          "water table",
                                          "x-ray",
                                          "x'mas",
                                          "xantheine",
                                          "\u103estain",
                                          "\u103estare"};
  EXPECT_EQ(strings(fixture().match_english("A", 1000)), for_a);
  // A limit keeps the head of the same list.
  for (std::size_t limit : {0, 1, 2, 9, 10}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(strings(fixture().match_english("a", limit)),
              std::vector<std::string>(for_a.begin(), for_a.begin() + limit));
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
