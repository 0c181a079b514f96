// Karen slips: the Karen records a query most likely meant when no record
// contains it, the same answers in the same order as the page's
// web/src/lookup/karen_slips.ts (which says how they are chosen). The query's
// matching form is held against the beginning of each record's form by an
// edit distance over code points in which a mark (medial, vowel sign, tone
// mark, asat) costs 1 and any other character 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup {

class KarenSlipIndex {
 public:
  // Orders the Karen records by their matching forms. Keeps a reference to
  // `dictionary`, which must outlive the index and stay where it is.
  explicit KarenSlipIndex(const Dictionary& dictionary);

  // Indexes of up to `limit` Karen records the query most likely meant: by
  // cost, then records of one text together, then file order. `query` as
  // typed; its form without surrounding white space is compared, and a form
  // longer than 64 code points gets none.
  std::vector<std::uint32_t> slips(std::string_view query, std::size_t limit) const;

 private:
  const Dictionary& dictionary_;
  std::vector<std::uint32_t> order_;  // record indexes sorted by form
  std::vector<std::uint8_t> shared_;  // per row: bytes of form shared with the row before
};

}  // namespace lexivane::lookup
