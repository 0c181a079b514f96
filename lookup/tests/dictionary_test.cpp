/*
 * Checks Dictionary from decoding its two JSON texts to its key order, its English and Karen
 * matches and its error messages. The first three tests take their expected answers from JSON
 * tables whose paths are compile-time macros, so a row added there is checked without a change
 * here. The ordering test uses one dictionary decoded from the fixture directory; the others
 * decode small texts of their own.
 */
#include "lookup/dictionary.hpp"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/tests/data_files.hpp"
#include "lookup/text_rules.hpp"

using lexivane::lookup::test_data::read_file;

namespace lexivane::lookup {
namespace {

// Decoded on the first call and kept until the program ends. The macro must be a string literal,
// because it is joined to the file name by literal concatenation.
const Dictionary& fixture() {
  static const Dictionary dictionary =
      Dictionary::decode(read_file(LEXIVANE_FIXTURE_DATA "/cenglishtokaren.json"),
                         read_file(LEXIVANE_FIXTURE_DATA "/karentoenglish.json"));
  return dictionary;
}

// Copies the views into owned strings, since a vector of string_view does not compare with the
// vector of string read from JSON.
std::vector<std::string> strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// The fixture's English orders, one table for the page's, this and the
// search provider's tests (tests/fixture_orders.json).
TEST(Dictionary, EnglishKeysInThePagesCollationAndBands) {
  const nlohmann::json orders = nlohmann::json::parse(read_file(LEXIVANE_FIXTURE_ORDERS));
  // With an empty table the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(orders.at("english").empty());
  for (const nlohmann::json& row : orders.at("english")) {
    const auto query = row.at("query").get<std::string>();
    const auto keys = row.at("keys").get<std::vector<std::string>>();
    SCOPED_TRACE("query \"" + query + "\"");
    EXPECT_EQ(strings(fixture().match_english(query, 1000)), keys);
    // The empty query matches every key, so its row must also equal the whole collation order.
    if (query.empty()) {
      EXPECT_EQ(strings(fixture().english_order()), keys);
    }
    // Capitals in the query match as small letters.
    std::string upper = query;
    // Works byte by byte; in the default "C" locale only ASCII letters change, so multi-byte UTF-8
    // stays intact. The cast to unsigned char is needed because toupper is undefined for negative
    // values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(strings(fixture().match_english(upper, 1000)), keys);
    // A limit keeps the head of the same list.
    for (const std::size_t limit : {0, 1, 2, 9, 10}) {
      SCOPED_TRACE(limit);
      // The min keeps the end iterator inside the list: with 3 keys and limit 9, all 3 are
      // expected.
      EXPECT_EQ(
          strings(fixture().match_english(query, limit)),
          std::vector<std::string>(keys.begin(), keys.begin() + std::min(limit, keys.size())));
    }
  }
}

// Karen spellings that show the same, one table for the page's tests and these
// (tests/karen_forms.json): each case a query against one stored record.
TEST(Dictionary, KarenSpellingsThatShowTheSameMatch) {
  const nlohmann::json forms = nlohmann::json::parse(read_file(LEXIVANE_KAREN_FORMS));
  ASSERT_FALSE(forms.at("cases").empty());
  for (const nlohmann::json& row : forms.at("cases")) {
    const auto query = row.at("query").get<std::string>();
    const nlohmann::json records = nlohmann::json::array({{{"karen", row.at("karen")}}});
    SCOPED_TRACE(row.at("why").get<std::string>() + ": " + query);
    const Dictionary dictionary = Dictionary::decode("[]", records.dump());
    // The dictionary holds a single record, so the table's true or false becomes a count of 1 or
    // 0.
    EXPECT_EQ(dictionary.match_karen(query, 10).size(), row.at("match").get<bool>() ? 1u : 0u);
    // Matching compares forms, but the record must keep the spelling it was stored with.
    EXPECT_EQ(dictionary.karen_record(0).karen, row.at("karen").get<std::string>());
  }
}

// The real words find themselves and every word they begin from their first
// letter on, and two become one only as the table's pairs.
TEST(Dictionary, RealKarenWordsFindThemselvesAndStayApart) {
  const nlohmann::json forms = nlohmann::json::parse(read_file(LEXIVANE_KAREN_FORMS));
  const auto words = forms.at("words").get<std::vector<std::string>>();
  nlohmann::json records = nlohmann::json::array();
  // Records are added in word order, so word i is record i, the index looked for below.
  for (const std::string& word : words) records.push_back({{"karen", word}});
  const Dictionary dictionary = Dictionary::decode("[]", records.dump());
  for (std::uint32_t i = 0; i < words.size(); ++i) {
    const icu::UnicodeString word = icu::UnicodeString::fromUTF8(words[i]);
    for (int32_t end = 0; end < word.length();) {
      // Steps by whole code points, so a prefix never ends inside a surrogate pair. The loop runs
      // from the first code point up to the full word.
      end = word.moveIndex32(end, 1);
      std::string prefix;
      word.tempSubString(0, end).toUTF8String(prefix);
      SCOPED_TRACE(prefix + " finds " + words[i]);
      // The limit equals the number of records, so a cut cannot hide the word.
      const std::vector<std::uint32_t> found = dictionary.match_karen(prefix, words.size());
      // Other words may share the prefix, so only the presence of record i is required.
      EXPECT_NE(std::find(found.begin(), found.end(), i), found.end());
    }
  }
  std::set<std::string> same;
  for (const nlohmann::json& pair : forms.at("same")) {
    same.insert(karen_form(pair.at(0).get<std::string>()));
    EXPECT_EQ(karen_form(pair.at(0).get<std::string>()), karen_form(pair.at(1).get<std::string>()));
  }
  std::map<std::string, std::string> by_form;
  for (const std::string& word : words) {
    // try_emplace keeps the first word filed under a form, so the failure message can name both
    // words that met there.
    const auto [at, added] = by_form.try_emplace(karen_form(word), word);
    EXPECT_TRUE(added || same.contains(at->first))
        << at->second << " and " << word << " became one";
  }
}

// " Light " and "light" fall under one key with two records in file order. The null and blank
// words give no key, the nested "word" values are passed over, and the unused number "n" is no
// error.
TEST(Dictionary, KeysMergeAndSkipAsThePageFilesThem) {
  const Dictionary dictionary = Dictionary::decode(
      R"([{"word":" Light ","verb":"n.","meaning":"one"},{"word":"x"},{"word":null},
          {"word":"  "},{"extra":{"word":"y","list":[1,{"word":"z"}]},"word":"light","verb":"",
           "meaning":"two","n":7}])",
      R"([{"karen":"က","english":"will"}])");
  EXPECT_EQ(strings(dictionary.english_order()), (std::vector<std::string>{"light", "x"}));
  const std::vector<EnglishRecordView> light =
      dictionary.english_records(*dictionary.find_key("light"));
  // Stops the test here if the count is wrong, as the lines below index both records.
  ASSERT_EQ(light.size(), 2u);
  EXPECT_EQ(light[0].word, " Light ");
  EXPECT_EQ(light[0].verb, "n.");
  EXPECT_EQ(light[1].meaning, "two");
  EXPECT_EQ(dictionary.karen_record(0).english, "will");
  // find_key wants the key exactly as filed: unlike match_english, it does not fold capitals.
  EXPECT_FALSE(dictionary.find_key("Light").has_value());
}

// In each case only one of the two texts is bad, so the file named in the message is certain.
// Records count from 0: in the third case the number 3 is the second element, hence "record 1".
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
