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

std::vector<std::string> ids(const std::vector<SearchResult>& results) {
  std::vector<std::string> out;
  for (const SearchResult& result : results) out.push_back(result.id);
  return out;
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

TEST(Dictionary, SearchAnswersByScript) {
  struct Case {
    std::string query;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"light",
       {"en:light", "en:lighten", "en:lighter", "en:alight", "en:blight", "en:cast light on",
        "en:delight", "en:unenlightened"}},
      {"HONOUR", {"en:dishonour", "en:honor / honour", "en:\u1037honour", "en:time-honoured"}},
      {"x", {"en:x", "en:x-ray", "en:x'mas", "en:xantheine", "en:xchromosome"}},
      {"ကစၢၢ်", {"ksw:1", "ksw:2", "ksw:3", "ksw:4", "ksw:5"}},
      // Duplicates stay separate records, in file order.
      {"ဒံး", {"ksw:6", "ksw:9", "ksw:10", "ksw:11", "ksw:12", "ksw:13"}},
      // English text in a Karen record is found after the English keys.
      {"sugar", {"ksw:8"}},
      // Myanmar script in an English key is found after the Karen records.
      {"\u1037", {"ksw:3", "ksw:5", "ksw:6", "en:\u1037honour"}},
      {"light ကစၢၢ်", {}},
      {"zebra", {}},
      {"", {}},
      {std::string(10000, 'a'), {}},
      {"li\x01ght", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.substr(0, 40));
    EXPECT_EQ(ids(fixture().search(c.query, 10)), c.ids);
  }
  const std::vector<SearchResult> a = fixture().search("a", 10);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a.front().id, "en:a");
  EXPECT_TRUE(a.front().exact);
  EXPECT_FALSE(a[1].exact);
  EXPECT_EQ(a.back().id, "en:(a name) to conjure with");
  EXPECT_TRUE(fixture().search("ပစိၤ", 10).front().exact);
}

TEST(Dictionary, MetasShowHeadwordAndMeanings) {
  struct Case {
    std::string id, name, description;
  };
  const Case cases[] = {
      {"en:abandon / abandonment", "abandon / abandonment",
       "(v.t. / n.) (တၢ်) fixture one : (တၢ်) fixture two"},
      {"en:god", "God", "(n.) fixture gloss God printed · (n) fixture gloss God list"},
      {"en:zoo", "zoo", "(n.) fixture gloss zoo line one line two"},
      {"ksw:14", "ပစိၤ", "a mosquito; a biting insect that can transmit malaria"},
      {"ksw:18", "လၢ ထီ", "fixture gloss wrapped"},
      {"ksw:7", "ခဲ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<ResultMeta> meta = fixture().meta(c.id);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->id, c.id);
    EXPECT_EQ(meta->name, c.name);
    EXPECT_EQ(meta->description, c.description);
  }
  // Five records of "light": the description is cut near 120 characters.
  const std::string light = fixture().meta("en:light")->description;
  EXPECT_TRUE(
      light.starts_with("(v .t.) fixture gloss light one · (v .i.) fixture gloss light two"));
  EXPECT_TRUE(light.ends_with("…"));

  for (const char* id : {"", "en:", "en:zebra", "en:God", "ksw:", "ksw:19", "ksw:01", "ksw:-1",
                         "ksw:1x", "ksw:99999999999", "light"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(fixture().meta(id).has_value());
  }
}

TEST(Dictionary, KeysMergeAndSkipAsThePageFilesThem) {
  const Dictionary dictionary = Dictionary::decode(
      R"([{"word":" Light ","verb":"n.","meaning":"one"},{"word":"x"},{"word":null},
          {"word":"  "},{"extra":{"word":"y","list":[1,{"word":"z"}]},"word":"light","verb":"",
           "meaning":"two","n":7}])",
      R"([{"karen":"က","english":"will"}])");
  EXPECT_EQ(strings(dictionary.english_order()), (std::vector<std::string>{"light", "x"}));
  EXPECT_EQ(dictionary.meta("en:light")->name, "Light");
  EXPECT_EQ(dictionary.meta("en:light")->description, "(n.) one · two");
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
