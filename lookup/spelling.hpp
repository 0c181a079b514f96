// "Did you mean": the lookup keys a misspelt English query most likely meant,
// the same keys in the same order as the page's web/src/lookup/spelling.ts,
// which says how they are found and ranked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup {

class SpellingIndex {
 public:
  // Keeps a reference to `dictionary`, which must outlive the index. The
  // tables are made at the first query.
  explicit SpellingIndex(const Dictionary& dictionary);

  // Up to `limit` positions of keys in collation order, best first.
  std::vector<std::uint32_t> did_you_mean(std::string_view query, std::size_t limit) const;

 private:
  void build() const;

  const Dictionary* dictionary_;
  mutable std::once_flag built_;
  // Key positions grouped by length in code points, shortest first.
  mutable std::vector<std::uint32_t> positions_;
  // The letter set of the key at the same place in positions_.
  mutable std::vector<std::uint32_t> letters_;
  // Where the keys of length n begin in positions_; one more entry at the end.
  mutable std::vector<std::uint32_t> length_start_;
};

}  // namespace lexivane::lookup
