#include "search/results.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

const Dictionary& fixture() {
  static const Dictionary dictionary =
      Dictionary::decode(read_file("cenglishtokaren.json"), read_file("karentoenglish.json"));
  return dictionary;
}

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
      {"li\x01ght", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.substr(0, 40));
    EXPECT_EQ(ids(find_results(fixture(), c.query, 10)), c.ids);
  }
  const std::vector<SearchResult> a = find_results(fixture(), "a", 10);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a.front().id, "en:a");
  EXPECT_TRUE(a.front().exact);
  EXPECT_FALSE(a[1].exact);
  EXPECT_EQ(a.back().id, "en:(a name) to conjure with");
  EXPECT_TRUE(find_results(fixture(), "ပစိၤ", 10).front().exact);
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
