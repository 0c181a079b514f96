// What the desktop's search answers for a query: result ids in the window's
// order (the direct matches, then the window's hints: word forms, "did you
// mean", slips and words inside meanings), and the name and description shown
// for an id. An id names its kind
// and the record in the dictionary: "en:" and an English lookup key, or
// "ksw:" and the index of a Karen record in its file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/dictionary.hpp"
#include "lookup/inside_meanings.hpp"
#include "lookup/karen_slips.hpp"
#include "lookup/spelling.hpp"
#include "lookup/word_forms.hpp"

namespace lexivane::search {

// The decoded dictionary and the indexes its hints are found with, made
// once: the indexes hold the dictionary's address, which never moves.
class SearchData {
 public:
  // Throws lookup::DataError for a word-form table that does not fit.
  SearchData(lookup::Dictionary dictionary, std::string_view word_forms_json);

  const lookup::Dictionary& dictionary() const { return *dictionary_; }
  const lookup::WordForms& forms() const { return forms_; }
  const lookup::SpellingIndex& spelling() const { return spelling_; }
  const lookup::KarenSlipIndex& slips() const { return slips_; }
  const lookup::KarenMeaningIndex& meanings() const { return meanings_; }
  const lookup::EnglishGlossIndex& glosses() const { return glosses_; }

 private:
  std::unique_ptr<const lookup::Dictionary> dictionary_;
  lookup::WordForms forms_;
  lookup::SpellingIndex spelling_;
  lookup::KarenSlipIndex slips_;
  lookup::KarenMeaningIndex meanings_;
  lookup::EnglishGlossIndex glosses_;
};

// The hints of one kind the window shows at most, and so the answer holds.
inline constexpr std::size_t hint_limit = 5;

enum class ResultKind { english, karen };

struct SearchResult {
  std::string id;
  ResultKind kind;
  bool exact;  // the query equals the key (English) or the trimmed Karen text (matching forms)
};

// What the desktop's search shows for a result.
struct ResultMeta {
  std::string id;
  std::string name;
  std::string description;
};

// About what one line of the desktop's search shows, in characters.
inline constexpr std::size_t description_limit = 120;

// The answer for one query as the desktop sends it (terms already joined):
// the matches of the view of the query's script first (Karen when it holds
// Myanmar script, else English), then the other's, then the hints that view
// shows, in its order and at most `hint_limit` of a kind; at most `limit` in
// all, each id once. An empty query has none.
std::vector<SearchResult> find_results(const SearchData& data, std::string_view query,
                                       std::size_t limit);

// The name and description of a result id; nothing for an id that is not one.
// An English description lists the key's records as "(part of speech) meaning"
// in file order; a description longer than `description_limit` characters is
// cut and ends in "…", as does one that leaves records out.
std::optional<ResultMeta> result_meta(const lookup::Dictionary& dictionary, std::string_view id);

}  // namespace lexivane::search
