// The two lookup files decoded once into a compact, read-only form, and the
// lookups the window's two views make over them:
//  - English: records filed under their lookup key (the headword trimmed and
//    lower-cased), keys in the English collation (ICU's root order at tertiary
//    strength, the order the page's Intl.Collator("en") gives); a query gives
//    the equal key, then the keys beginning with it, then those containing it.
//  - Karen: records whose lower-cased Karen text contains the query, in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

enum class ResultKind { english, karen };

struct SearchResult {
  std::string id;  // "en:" + lookup key, or "ksw:" + the Karen record's index in the file
  ResultKind kind;
  bool exact;  // the query equals the key (English) or the trimmed Karen text
};

// What the desktop's search shows for a result.
struct ResultMeta {
  std::string id;
  std::string name;
  std::string description;
};

class Dictionary {
 public:
  // Decodes cenglishtokaren.json and karentoenglish.json. Throws DataError.
  static Dictionary decode(std::string_view english_json, std::string_view karen_json);

  // The lookup keys matching `query` (lower-cased here) in the English view's
  // order, at most `limit`.
  std::vector<std::string_view> match_english(std::string_view query, std::size_t limit) const;
  // Indexes of the Karen records matching `query` in file order, at most `limit`.
  std::vector<std::uint32_t> match_karen(std::string_view query, std::size_t limit) const;

  // The answer for one query as the desktop sends it (terms already joined):
  // the view of the query's script first (Karen when it holds Myanmar script,
  // else English), then the other, at most `limit`. An empty query has none.
  std::vector<SearchResult> search(std::string_view query, std::size_t limit) const;

  // The name and description of a result id; nothing for an id that is not one.
  std::optional<ResultMeta> meta(std::string_view id) const;

  // Every lookup key in collation order.
  std::vector<std::string_view> english_order() const;

  std::size_t english_key_count() const { return keys_.size(); }
  std::size_t karen_record_count() const { return karen_.size(); }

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

  std::optional<std::uint32_t> find_key(std::string_view key) const;

  TextPool text_;
  TextList keys_;                             // in collation order
  std::vector<std::uint32_t> first_record_;   // per key, into records_; one past the end last
  std::vector<EnglishRecord> records_;        // grouped by key, file order within
  std::vector<std::uint32_t> keys_by_bytes_;  // key positions sorted by their bytes
  std::vector<KarenRecord> karen_;
  TextList karen_folded_;  // the records' Karen text lower-cased, in file order
};

}  // namespace lexivane::lookup
