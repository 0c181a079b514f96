// The two lookup files decoded once into a compact, read-only form, and the
// lookups the window's two views make over them:
//  - English: records filed under their lookup key (the headword trimmed and
//    lower-cased), keys in the English collation (ICU's root order at tertiary
//    strength, the order the page's Intl.Collator("en") gives); a query gives
//    the equal key, then the keys beginning with it, then those containing it.
//  - Karen: records whose Karen text contains the query, both in the matching
//    form (karen_form), in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/text_list.hpp"
#include "lookup/text_pool.hpp"

namespace lexivane::lookup {

// A data file that is not JSON of the expected shape; the message names the
// file, and the record and field where one is at fault.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record of cenglishtokaren.json as the lookups keep it (no pronunciation or source).
struct EnglishRecordView {
  std::string_view word;
  std::string_view verb;
  std::string_view meaning;
};

// A record of karentoenglish.json.
struct KarenRecordView {
  std::string_view karen;
  std::string_view english;
};

class Dictionary {
 public:
  // Decodes cenglishtokaren.json and karentoenglish.json. Throws DataError.
  static Dictionary decode(std::string_view english_json, std::string_view karen_json);

  // The lookup keys matching `query` (lower-cased here) in the English view's
  // order, at most `limit`.
  std::vector<std::string_view> match_english(std::string_view query, std::size_t limit) const;
  // Indexes of the Karen records matching `query` (both in the matching form)
  // in file order, at most `limit`.
  std::vector<std::uint32_t> match_karen(std::string_view query, std::size_t limit) const;

  // The position of lookup key `key` in collation order, if it is one.
  std::optional<std::uint32_t> find_key(std::string_view key) const;
  std::string_view key(std::uint32_t position) const { return keys_[position]; }
  // The records filed under the key at `position`, in file order.
  std::vector<EnglishRecordView> english_records(std::uint32_t position) const;
  // The Karen record at `index` in the file; `index` < karen_record_count().
  KarenRecordView karen_record(std::uint32_t index) const;

  // Every lookup key in collation order.
  std::vector<std::string_view> english_order() const;

  std::size_t english_key_count() const { return keys_.size(); }
  std::size_t karen_record_count() const { return karen_.size(); }

  // The matching form (karen_form) of the Karen record at `index`, as the
  // Karen lookups compare it; for the slips index (karen_slips.hpp).
  std::string_view karen_folded(std::uint32_t index) const { return karen_folded_[index]; }

 private:
  struct EnglishRecord {
    TextRef word;
    TextRef verb;
    TextRef meaning;
  };
  struct KarenRecord {
    TextRef karen;
    TextRef english;
  };

  TextPool text_;
  TextList keys_;                             // in collation order
  std::vector<std::uint32_t> first_record_;   // per key, into records_; one past the end last
  std::vector<EnglishRecord> records_;        // grouped by key, file order within
  std::vector<std::uint32_t> keys_by_bytes_;  // key positions sorted by their bytes
  std::vector<KarenRecord> karen_;
  TextList karen_folded_;  // the records' Karen text in the matching form, in file order
};

}  // namespace lexivane::lookup
