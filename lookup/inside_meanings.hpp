// Words inside meanings, as the page's inside_meanings.ts finds them:
//  - the English keys whose Karen meanings hold a Karen query as whole
//    syllables (both in the matching form), in collation order;
//  - the Karen records whose English gloss holds an English query of three
//    letters or more as whole words (lower-cased), in file order.
// Each index packs its texts once into one buffer searched with memmem; the
// free functions build one for a single query, which at the dictionary's
// size costs far more than the search (see inside_meanings.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/dictionary.hpp"

namespace lexivane::lookup {

// Reads the meanings of `dictionary` again for some queries: it must outlive the index.
class KarenMeaningIndex {
 public:
  explicit KarenMeaningIndex(const Dictionary& dictionary);

  // Key positions in collation order, at most `limit`. A query (trimmed)
  // whose matching form does not begin a syllable finds nothing.
  std::vector<std::uint32_t> find(std::string_view query, std::size_t limit) const;

 private:
  bool key_holds(std::uint32_t key, std::string_view form) const;

  const Dictionary* dictionary_;
  // Each meaning's form packed one byte per UTF-16 unit, as the page packs it
  // (Myanmar U+1000-U+107F as 0x80-0xFF), and a NUL; keys in collation order.
  std::string text_;
  std::vector<std::uint32_t> key_starts_;  // per key, into text_; its size last
  std::size_t longest_ = 0;
};

class EnglishGlossIndex {
 public:
  explicit EnglishGlossIndex(const Dictionary& dictionary);

  // Karen record indexes in file order, at most `limit`.
  std::vector<std::uint32_t> find(std::string_view query, std::size_t limit) const;

 private:
  std::string text_;                   // each gloss lower-cased, ‘ and ’ as ', and a NUL
  std::vector<std::uint32_t> starts_;  // per record, into text_; its size last
  std::size_t longest_ = 0;
};

std::vector<std::uint32_t> keys_with_karen_meaning(const Dictionary& dictionary,
                                                   std::string_view query, std::size_t limit);
std::vector<std::uint32_t> karen_records_with_english_word(const Dictionary& dictionary,
                                                           std::string_view query,
                                                           std::size_t limit);

}  // namespace lexivane::lookup
