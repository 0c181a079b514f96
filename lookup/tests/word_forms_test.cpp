/*
 * Checks the hints that lead from an inflected form to its dictionary key, and the errors for a
 * malformed form table. The dictionary, the table and the cases come from the "forms" section of
 * the shared hints file. WordForms takes the table as JSON text and throws DataError while being
 * constructed if its shape is wrong.
 */
#include "lookup/word_forms.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lexivane::lookup {
namespace {

// Parsed once, then shared by the dictionary and the tests.
const nlohmann::json& forms_section() {
  static const nlohmann::json section = [] {
    std::ifstream in(LEXIVANE_LOOKUP_HINTS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str()).at("forms");
  }();
  return section;
}

const Dictionary& dictionary() {
  static const Dictionary decoded = Dictionary::decode(forms_section().at("english").dump(), "[]");
  return decoded;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Replaces each key position by its text, so the hints compare with the table's [key, kind] pairs,
// order included. The hints must come from a WordForms built over dictionary().
Pairs pairs(const std::vector<FormHint>& hints) {
  Pairs out;
  for (const FormHint& hint : hints) out.emplace_back(dictionary().key(hint.key), hint.kind);
  return out;
}

// The page's cases (tests/lookup_hints.json, "forms"), over the same small
// dictionary and table: the same hints in the same order.
TEST(WordForms, TheSharedCases) {
  const WordForms forms(dictionary(), forms_section().at("table").dump());
  ASSERT_FALSE(forms_section().at("cases").empty());
  for (const nlohmann::json& row : forms_section().at("cases")) {
    const auto query = row.at("query").get<std::string>();
    SCOPED_TRACE(row.at("why").get<std::string>() + ": \"" + query + "\"");
    EXPECT_EQ(pairs(forms.hints(query)), row.at("hints").get<Pairs>());
  }
}

TEST(WordForms, BadInputGivesNothing) {
  const WordForms forms(dictionary(), forms_section().at("table").dump());
  std::string repeated;
  for (int i = 0; i < 2500; ++i) repeated += "went";
  // The bytes ED A0 80 would encode a surrogate, which UTF-8 forbids. That literal is split
  // because "e" and "d" are hex digits and would join the escape. The length 7 keeps the NUL after
  // "walked".
  const std::vector<std::string> queries = {
      repeated,
      std::string(10'000, 'x') + "ed",
      "went\xff",
      "\xed\xa0\x80"
      "ed",
      std::string("walked\0", 7),
      "The children went to see the biggest stopped leaves.\nThey studied.",
      std::string(10'000, ' '),
  };
  for (const std::string& query : queries) {
    SCOPED_TRACE(query.substr(0, 40));
    EXPECT_TRUE(forms.hints(query).empty());
  }
}

// Each row breaks one level and is sound above it: the JSON itself, the outer object, the list,
// the pair, then the kind.
TEST(WordForms, ATableOfTheWrongShapeNamesWhatIsWrong) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"{", "word_forms.json: not valid JSON"},
      {"[]", "word_forms.json: not an object of form to [base, kind] pairs"},
      {R"({"went": "go"})", "word_forms.json: \"went\": not a list of [base, kind] pairs"},
      {R"({"went": [["go"]]})", "word_forms.json: \"went\": an entry is not a [base, kind] pair"},
      {R"({"went": [["go", "past"]]})", "word_forms.json: \"went\": \"past\" is no word-form kind"},
  };
  for (const auto& [json, message] : rows) {
    SCOPED_TRACE(json);
    try {
      WordForms forms(dictionary(), json);
      // Reached only if the constructor accepts the bad table.
      ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace lexivane::lookup
