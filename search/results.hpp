// What the desktop's search answers for a query: result ids in the window's
// order, and the name and description shown for an id. An id names its kind
// and the record in the dictionary: "en:" and an English lookup key, or
// "ksw:" and the index of a Karen record in its file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/dictionary.hpp"

namespace lexivane::search {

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
// Myanmar script, else English), then the other's, at most `limit`. An empty
// query has none.
std::vector<SearchResult> find_results(const lookup::Dictionary& dictionary, std::string_view query,
                                       std::size_t limit);

// The name and description of a result id; nothing for an id that is not one.
// An English description lists the key's records as "(part of speech) meaning"
// in file order; a description longer than `description_limit` characters is
// cut and ends in "…", as does one that leaves records out.
std::optional<ResultMeta> result_meta(const lookup::Dictionary& dictionary, std::string_view id);

}  // namespace lexivane::search
