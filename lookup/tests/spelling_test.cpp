/*
 * Checks the spelling offers and the sound codes. A dictionary decoded from the "spelling" section
 * of the shared hints file serves the case table, the limit test and most of the odd input.
 * SpellingIndex returns key positions, which a helper turns into texts for comparison in ranking
 * order. The sound codes are tested directly, without a dictionary.
 */
#include "lookup/spelling.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/dictionary.hpp"
#include "lookup/double_metaphone.hpp"
#include "lookup/tests/data_files.hpp"

using lexivane::lookup::test_data::read_file;

namespace lexivane::lookup {
namespace {

// The initialiser copies the section; a reference would dangle once the parsed document is
// destroyed.
const nlohmann::json& section() {
  static const nlohmann::json hints =
      nlohmann::json::parse(read_file(LEXIVANE_LOOKUP_HINTS)).at("spelling");
  return hints;
}

const Dictionary& dictionary() {
  static const Dictionary d = Dictionary::decode(section().at("english").dump(), "[]");
  return d;
}

// The index must be built over dictionary(), because the positions it returns are looked up there.
std::vector<std::string> offered(const SpellingIndex& index, std::string_view query,
                                 std::size_t limit = 5) {
  std::vector<std::string> keys;
  for (const std::uint32_t position : index.did_you_mean(query, limit)) {
    keys.emplace_back(dictionary().key(position));
  }
  return keys;
}

// The page's tests read the same table (web/test/lookup_spelling.test.ts).
TEST(Spelling, MisspellingsOfferTheKeysOfTheCaseTable) {
  const SpellingIndex index(dictionary());
  ASSERT_FALSE(section().at("cases").empty());
  for (const nlohmann::json& row : section().at("cases")) {
    const auto query = row.at("query").get<std::string>();
    SCOPED_TRACE(row.at("why").get<std::string>() + ": \"" + query + "\"");
    EXPECT_EQ(offered(index, query), row.at("keys").get<std::vector<std::string>>());
  }
}

TEST(Spelling, TheLimitCutsTheSameRanking) {
  const SpellingIndex index(dictionary());
  const std::vector<std::string> all = offered(index, "bost", 100);
  // Nine keys are required before going on, which keeps all.begin() + limit in range for limits up
  // to 5, so no min is needed.
  ASSERT_EQ(all.size(), 9u);
  for (const std::size_t limit : {0, 1, 3, 5}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(offered(index, "bost", limit),
              std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(limit)));
  }
}

TEST(Spelling, LongAndBrokenInputOffersNothingOrNear) {
  const SpellingIndex index(dictionary());
  std::string long_query;
  for (int i = 0; i < 1250; ++i) long_query += "recieve ";
  // Both long inputs have 10,000 characters: this one is 1,250 short words of 8 with their spaces,
  // the next a single unbroken word.
  EXPECT_TRUE(offered(index, long_query).empty());
  EXPECT_TRUE(offered(index, std::string(10000, 'a')).empty());
  // Ill-formed UTF-8 reads as U+FFFD, one more edit like any other character.
  EXPECT_EQ(offered(index, "rec\xFFieve"), (std::vector<std::string>{"receive", "relieve"}));
  EXPECT_TRUE(offered(index, "\xC3").empty());
  // The explicit length 4 keeps the NUL, where a plain literal would end after "b". The NUL counts
  // as a character, one replacement away from "best" and "bust".
  EXPECT_EQ(offered(index, std::string("b\0st", 4)), (std::vector<std::string>{"best", "bust"}));
  const Dictionary empty = Dictionary::decode("[]", "[]");
  EXPECT_TRUE(SpellingIndex(empty).did_you_mean("recieve", 5).empty());
}

// The code "0" is the digit zero and stands for the "th" sound, so "thumb" gives 0M with TM as the
// alternate. Where there is no second reading the alternate repeats the primary, as for "caesar",
// and empty text gives two empty codes.
TEST(Spelling, SoundCodesOfThePackagesOwnExamples) {
  struct Case {
    const char* text;
    const char* primary;
    const char* alternate;
  };
  // The package's full agreement is checked by lookup_double_metaphone.
  const Case cases[] = {
      {"michael", "MKL", "MXL"}, {"thumb", "0M", "TM"},     {"caesar", "SSR", "SSR"},
      {"façade", "FST", "FST"},  {"schmidt", "XMT", "SMT"}, {"", "", ""},
      {"arnow", "ARN", "ARNF"},  {"jose", "HS", "HS"},      {"ghislane", "JLN", "JLN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SoundCodes codes = double_metaphone(c.text);
    EXPECT_EQ(codes.primary, c.primary);
    EXPECT_EQ(codes.alternate, c.alternate);
  }
}

}  // namespace
}  // namespace lexivane::lookup
