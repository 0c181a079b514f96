// English word forms for the desktop's search, as the page's
// web/src/lookup/word_forms.ts gives them: the headwords of a Dictionary that
// an English query is an inflected form of ("went" is the past tense of
// "go"), irregular forms from the packed table /word_forms.json, regular ones
// by suffix rules, kept or refused by the records' part-of-speech labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup {

struct FormHint {
  std::uint32_t key;  // position in collation order
  std::string kind;   // "past tense", "plural", ...
};

class WordForms {
 public:
  // Reads the word-form table (an object of form to [base, kind] pairs).
  // Throws DataError naming the form at fault. `dictionary` must outlive this.
  WordForms(const Dictionary& dictionary, std::string_view forms_json);

  // The headwords the trimmed, lower-cased `query` is a form of: irregular
  // forms first, then regular ones, each band by key position and then by
  // kind; each key and kind once.
  std::vector<FormHint> hints(std::string_view query) const;

 private:
  // A key filed under a headword other than itself: one of its alternatives.
  struct Alternative {
    std::uint32_t key;
    std::uint32_t position;
    std::uint32_t count;
  };

  const Dictionary* dictionary_;
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::uint8_t>>> table_;
  // Base to the kind groups it has irregular forms of, as bits.
  std::unordered_map<std::string, std::uint8_t> irregular_groups_;
  // Headword to the keys with notes or alternatives that hold it.
  std::unordered_map<std::string, std::vector<Alternative>> others_;
};

}  // namespace lexivane::lookup
