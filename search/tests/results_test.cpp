#include "search/results.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/text_rules.hpp"
#include "search/result_text.hpp"

namespace lexivane::search {
namespace {

using lookup::Dictionary;

std::string read_file(const std::string& name) {
  std::ifstream in(std::string(LEXIVANE_FIXTURE_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture dictionary with an empty word-form table (the window's table
// is made from WordNet at build time; the hint cases below bring their own).
const SearchData& fixture_data() {
  static const SearchData data(
      Dictionary::decode(read_file("cenglishtokaren.json"), read_file("karentoenglish.json")),
      "{}");
  return data;
}
const Dictionary& fixture() { return fixture_data().dictionary(); }

std::vector<std::string> ids(const std::vector<SearchResult>& results) {
  std::vector<std::string> out;
  for (const SearchResult& result : results) out.push_back(result.id);
  return out;
}

TEST(Results, AnswerByScriptInTheViewsOrder) {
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
      // A control character is a slip like any other: "did you mean" offers
      // the keys within two edits.
      {"li\x01ght", {"en:light", "en:alight", "en:blight"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.substr(0, 40));
    EXPECT_EQ(ids(find_results(fixture_data(), c.query, 10)), c.ids);
  }
  const std::vector<SearchResult> a = find_results(fixture_data(), "a", 10);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a.front().id, "en:a");
  EXPECT_TRUE(a.front().exact);
  EXPECT_FALSE(a[1].exact);
  EXPECT_EQ(a.back().id, "en:(a name) to conjure with");
  EXPECT_TRUE(find_results(fixture_data(), "ပစိၤ", 10).front().exact);
}

// The window's hint cases (tests/lookup_hints.json): each section's small
// dictionary, and for each case the entries the window offers beside its
// matches. The answer holds them in that order, after every direct match.
TEST(Results, HintsFollowTheMatchesAsTheWindowOffersThem) {
  std::ifstream in(LEXIVANE_LOOKUP_HINTS);
  const nlohmann::json table = nlohmann::json::parse(in);
  for (const char* kind : {"forms", "spelling", "karen_slips", "inside"}) {
    const nlohmann::json& section = table.at(kind);
    const SearchData data(
        Dictionary::decode(section.at("english").dump(), section.at("karen").dump()),
        section.contains("table") ? section.at("table").dump() : "{}");
    for (const nlohmann::json& c : section.at("cases")) {
      const std::string query = c.at("query");
      SCOPED_TRACE(std::string(kind) + ": " + query.substr(0, 40));
      std::vector<std::string> offered;
      if (c.contains("hints")) {
        for (const nlohmann::json& hint : c.at("hints")) {
          const std::string id = "en:" + hint.at(0).get<std::string>();
          if (std::find(offered.begin(), offered.end(), id) == offered.end()) offered.push_back(id);
        }
      }
      if (c.contains("keys"))
        for (const nlohmann::json& key : c.at("keys"))
          offered.push_back("en:" + key.get<std::string>());
      if (c.contains("records"))
        for (const nlohmann::json& index : c.at("records"))
          offered.push_back("ksw:" + std::to_string(index.get<int>()));
      if (offered.size() > hint_limit) offered.resize(hint_limit);

      const std::vector<std::string> answer = ids(find_results(data, query, 100));
      // The direct matches lead; every offer comes after the last of them.
      const std::string q = lookup::lower_case(query);
      std::size_t direct = 0;
      for (const std::string_view key : data.dictionary().match_english(q, 100))
        direct +=
            std::find(offered.begin(), offered.end(), "en:" + std::string(key)) == offered.end();
      direct += data.dictionary().match_karen(q, 100).size();
      auto at = answer.begin() + std::min(direct, answer.size());
      for (const std::string& id : offered) {
        // An offer that is itself a direct match is already in the answer.
        if (std::find(answer.begin(), answer.begin() + (at - answer.begin()), id) !=
            answer.begin() + (at - answer.begin()))
          continue;
        const auto found = std::find(at, answer.end(), id);
        EXPECT_NE(found, answer.end()) << id << " is not offered after the matches, in order";
        if (found != answer.end()) at = found + 1;
      }
    }
  }
}

TEST(Results, MetasShowHeadwordAndMeanings) {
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
    const std::optional<ResultMeta> meta = result_meta(fixture(), c.id);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->id, c.id);
    EXPECT_EQ(meta->name, c.name);
    EXPECT_EQ(meta->description, c.description);
  }
  // Five records of "light": the description is cut near 120 characters.
  const std::string light = result_meta(fixture(), "en:light")->description;
  EXPECT_TRUE(
      light.starts_with("(v .t.) fixture gloss light one · (v .i.) fixture gloss light two"));
  EXPECT_TRUE(light.ends_with("…"));

  for (const char* id : {"", "en:", "en:zebra", "en:God", "ksw:", "ksw:19", "ksw:01", "ksw:-1",
                         "ksw:1x", "ksw:99999999999", "light"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(result_meta(fixture(), id).has_value());
  }
}

// Karen text takes many bytes per character (here 12: a consonant with a
// medial and two signs): the description holds records up to the character limit, and ends
// in "…" when it leaves any out.
TEST(Results, DescriptionsAreCutByCharacters) {
  const std::string letter = "\u1000\u103b\u1037\u103a";  // one character
  std::string gloss;
  for (int i = 0; i < 15; ++i) gloss += letter;
  std::string english = "[";
  for (int i = 0; i < 8; ++i) {
    english += std::string(i ? "," : "") + R"({"word":"k","verb":"n","meaning":")" + gloss + "\"}";
  }
  english += "]";
  const Dictionary dictionary = Dictionary::decode(english, "[]");

  std::string expected;
  for (int i = 0; i < 5; ++i) expected += "(n) " + gloss + " · ";
  expected += "(n) ";
  for (int i = 0; i < 5; ++i) expected += letter;
  expected += "…";
  const std::string description = result_meta(dictionary, "en:k")->description;
  EXPECT_EQ(description, expected);
  EXPECT_EQ(character_count(description, 1000), description_limit);

  // Fewer records than fit are all shown, with no ellipsis.
  const Dictionary two = Dictionary::decode(R"([{"word":"k","verb":"n","meaning":")" + gloss +
                                                R"("},{"word":"k","meaning":")" + gloss + R"("}])",
                                            "[]");
  EXPECT_EQ(result_meta(two, "en:k")->description, "(n) " + gloss + " · " + gloss);
}

TEST(Results, KeysMergeAsThePageFilesThem) {
  const Dictionary dictionary = Dictionary::decode(
      R"([{"word":" Light ","verb":"n.","meaning":"one"},{"word":"light","verb":"","meaning":"two"}])",
      "[]");
  EXPECT_EQ(result_meta(dictionary, "en:light")->name, "Light");
  EXPECT_EQ(result_meta(dictionary, "en:light")->description, "(n.) one · two");
}

}  // namespace
}  // namespace lexivane::search
