// Karen slips over real Sgaw Karen words: the case table the page's tests
// read too (tests/lookup_hints.json, section "karen_slips"), so that the
// desktop's search offers what the window offers, in the same order.
#include "lookup/karen_slips.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/dictionary.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::read_file;

namespace lexivane::lookup {
namespace {

TEST(KarenSlips, RealWordsMarksBeforeLettersByCostThenFileOrder) {
  const nlohmann::json section =
      nlohmann::json::parse(read_file(LEXIVANE_LOOKUP_HINTS)).at("karen_slips");
  const Dictionary dictionary =
      Dictionary::decode(section.at("english").dump(), section.at("karen").dump());
  const KarenSlipIndex index(dictionary);
  ASSERT_FALSE(section.at("cases").empty());
  for (const nlohmann::json& row : section.at("cases")) {
    std::string query;
    for (int n = row.value("repeat", 1); n > 0; --n) query += row.at("query").get<std::string>();
    const auto records = row.at("records").get<std::vector<std::uint32_t>>();
    SCOPED_TRACE(row.at("why").get<std::string>() + ": " + row.at("query").get<std::string>());
    EXPECT_EQ(index.slips(query, 5), records);
    // A limit keeps the head of the same list.
    for (const std::size_t limit : {0, 1, 2}) {
      EXPECT_EQ(index.slips(query, limit),
                std::vector<std::uint32_t>(records.begin(),
                                           records.begin() + std::min(limit, records.size())));
    }
  }
}

TEST(KarenSlips, QueriesUpTo64CodePointsIllFormedUtf8AndNoRecords) {
  std::string long_text;
  for (int n = 0; n < 16; ++n) long_text += "ကပီၤ";
  const nlohmann::json records =
      nlohmann::json::array({{{"karen", "ကပီၤ"}}, {{"karen", "ပစိၤ"}}, {{"karen", long_text}}});
  const Dictionary dictionary = Dictionary::decode("[]", records.dump());
  const KarenSlipIndex index(dictionary);
  // 64 code points are compared, 65 are not.
  EXPECT_EQ(index.slips(long_text, 5), std::vector<std::uint32_t>{2});
  EXPECT_EQ(index.slips(long_text + "က", 5), std::vector<std::uint32_t>{});
  // A stray byte is one character, U+FFFD: a letter slip in a three-letter
  // query, for ကပီၤ and the record it begins.
  EXPECT_EQ(index.slips("ကပ\xffၤ", 5), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(index.slips("\xe1\x80", 5), std::vector<std::uint32_t>{});
  const Dictionary empty = Dictionary::decode("[]", "[]");
  EXPECT_EQ(KarenSlipIndex(empty).slips("ကပၤ", 5), std::vector<std::uint32_t>{});
}

}  // namespace
}  // namespace lexivane::lookup
