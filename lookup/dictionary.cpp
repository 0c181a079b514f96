// Decoding streams the JSON records into one text pool, keeping only what the
// lookups and the shown metas need; no JSON document is ever built.
#include "lookup/dictionary.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "lookup/record_reader.hpp"
#include "lookup/text_rules.hpp"

namespace lexivane::lookup {
namespace {

// Turns two JSON files into sorted, flat tables and answers key and substring queries over them.
// decode must fill everything first: English records are grouped by key, the keys are sorted by
// collation, and the records are laid out in that order, while Karen records stay in file order.
// Queries then work with positions in those tables, and the record accessors turn a position into
// text views. The const lookups change none of the tables.
constexpr std::string_view english_file = "cenglishtokaren.json";
constexpr std::string_view karen_file = "karentoenglish.json";

// The English collation: ICU's root order at tertiary strength with
// canonical equivalence (ECMA-402 asks for it), as Intl.Collator("en",
// {sensitivity: "variant"}) sorts.
std::unique_ptr<icu::Collator> english_collator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) {
    throw DataError(std::string("the ICU root collator is not available: ") + u_errorName(status));
  }
  collator->setStrength(icu::Collator::TERTIARY);
  // With normalization on, a precomposed letter and the same letter with a combining accent sort
  // as equal. They can still be separate keys, since group_of compares bytes.
  collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
  return collator;
}

}  // namespace

// The English half has its own scope, so its groups, map and sort keys are released before the
// Karen file is read.
Dictionary Dictionary::decode(std::string_view english_json, std::string_view karen_json) {
  Dictionary dictionary;
  TextPool& text = dictionary.text_;

  {
    // Keys in order of first occurrence, each with its records in file order.
    std::vector<std::string> keys;
    // Parallel to keys: groups[n] holds the records of keys[n], and group_of maps a key to that n.
    std::vector<std::vector<EnglishRecord>> groups;
    std::unordered_map<std::string, std::uint32_t> group_of;
    constexpr std::string_view members[] = {"word", "verb", "meaning"};
    read_records(english_json, english_file, members, [&](std::size_t, RecordFields fields) {
      // Records without a word, or whose key is empty, are not filed.
      if (!fields[0]) return;
      std::string key = lower_case(trim_js(*fields[0]));
      if (key.empty()) return;
      // The pool keeps the word as written, while trimming and lower-casing affect only the key. A
      // missing verb or meaning becomes empty text.
      const EnglishRecord stored{text.add(*fields[0]), text.add(fields[1].value_or("")),
                                 text.add(fields[2].value_or(""))};
      // try_emplace copies the key, so it is still intact to be moved into keys below. The index
      // is taken before that push, which makes it the new key's slot.
      const auto [at, added] = group_of.try_emplace(key, static_cast<std::uint32_t>(keys.size()));
      if (added) {
        keys.push_back(std::move(key));
        groups.emplace_back();
      }
      groups[at->second].push_back(stored);
    });
    group_of.clear();

    // One sort key per lookup key, compared bytewise: the collator's order.
    const std::unique_ptr<icu::Collator> collator = english_collator();
    std::vector<std::uint8_t> sort_keys;
    // Offsets rather than pointers, because sort_keys may reallocate as it grows.
    std::vector<std::size_t> sort_key_at(keys.size());
    std::vector<std::uint8_t> scratch(256);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
          icu::StringPiece(keys[i].data(), static_cast<int32_t>(keys[i].size())));
      int32_t length =
          collator->getSortKey(unicode, scratch.data(), static_cast<int32_t>(scratch.size()));
      // getSortKey returns the length it needs even when the buffer is too small. A 300-byte key
      // against 256 bytes of scratch is therefore made again after the resize, and the larger
      // buffer serves later keys too.
      if (length > static_cast<int32_t>(scratch.size())) {
        scratch.resize(static_cast<std::size_t>(length));
        length =
            collator->getSortKey(unicode, scratch.data(), static_cast<int32_t>(scratch.size()));
      }
      sort_key_at[i] = sort_keys.size();
      sort_keys.insert(sort_keys.end(), scratch.begin(), scratch.begin() + length);
    }
    std::vector<std::uint32_t> order(keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable: keys the collator holds equal keep their order of first occurrence.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      // The stored length includes the sort key's terminating zero byte, so strcmp stops at the
      // end of each key within the shared buffer.
      return std::strcmp(reinterpret_cast<const char*>(&sort_keys[sort_key_at[a]]),
                         reinterpret_cast<const char*>(&sort_keys[sort_key_at[b]])) < 0;
    });

    dictionary.first_record_.reserve(keys.size() + 1);
    for (const std::uint32_t key : order) {
      dictionary.keys_.add(keys[key]);
      dictionary.first_record_.push_back(static_cast<std::uint32_t>(dictionary.records_.size()));
      dictionary.records_.insert(dictionary.records_.end(), groups[key].begin(), groups[key].end());
    }
    // The closing entry ends the last key's range. Groups of 2, 1 and 3 records give 0, 2, 3, 6,
    // so position 1 owns only record 2.
    dictionary.first_record_.push_back(static_cast<std::uint32_t>(dictionary.records_.size()));
    dictionary.records_.shrink_to_fit();

    // A binary search by bytes needs its own order, because collation differs from it: "éclair"
    // collates before "fig" but its bytes sort after.
    dictionary.keys_by_bytes_.resize(keys.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) dictionary.keys_by_bytes_[i] = i;
    std::sort(dictionary.keys_by_bytes_.begin(), dictionary.keys_by_bytes_.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                return dictionary.keys_[a] < dictionary.keys_[b];
              });
  }

  {
    constexpr std::string_view members[] = {"karen", "english"};
    read_records(karen_json, karen_file, members, [&](std::size_t, RecordFields fields) {
      const std::string& karen_text = fields[0].value_or("");
      // Each record is added to both karen_ and karen_folded_, even when its text is empty, so one
      // index serves both.
      dictionary.karen_.push_back({text.add(karen_text), text.add(fields[1].value_or(""))});
      dictionary.karen_folded_.add(karen_form(karen_text));
    });
  }
  text.shrink();
  dictionary.keys_.shrink();
  dictionary.karen_folded_.shrink();
  return dictionary;
}

// Compares bytes exactly, with no trimming or folding, so the caller must pass the key in its
// stored form.
std::optional<std::uint32_t> Dictionary::find_key(std::string_view key) const {
  const auto at = std::lower_bound(
      keys_by_bytes_.begin(), keys_by_bytes_.end(), key,
      [&](std::uint32_t position, std::string_view wanted) { return keys_[position] < wanted; });
  if (at == keys_by_bytes_.end() || keys_[*at] != key) return std::nullopt;
  return *at;
}

std::vector<std::string_view> Dictionary::english_order() const {
  std::vector<std::string_view> order;
  order.reserve(keys_.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) order.push_back(keys_[i]);
  return order;
}

std::vector<std::string_view> Dictionary::match_english(std::string_view query,
                                                        std::size_t limit) const {
  const std::string q = lower_case(query);
  std::vector<std::string_view> result;
  if (q.empty()) {
    for (std::size_t i = 0; i < keys_.size() && i < limit; ++i) result.push_back(keys_[i]);
    return result;
  }
  const std::optional<std::uint32_t> exact = find_key(q);
  // An exact match takes one place of the limit. A limit of 0 is kept apart because subtracting 1
  // from it would wrap round.
  const std::size_t wanted = exact ? (limit == 0 ? 0 : limit - 1) : limit;
  std::vector<std::string_view> prefixed;
  std::vector<std::string_view> inner;
  // Substring search until the inner band is full; after that only keys
  // beginning with the query can still enter, which a plain scan finds faster.
  std::size_t rest = keys_.size();
  if (wanted > 0) {
    // Relies on keys being reported in ascending order, each at its first occurrence. For "cat"
    // with limit 3 over bobcat, cat, catalog, concat, scat, wanted is 2. The search stops at
    // concat with bobcat and concat as inner and catalog as prefixed, and the result is cat,
    // catalog, bobcat.
    keys_.for_each_containing(q, [&](std::size_t i, std::size_t offset) {
      if (exact && i == *exact) return true;
      if (offset == 0) {
        prefixed.push_back(keys_[i]);
      } else {
        inner.push_back(keys_[i]);
      }
      // A full prefix band leaves no room for inner matches, so the search ends and rest stays at
      // the end, which skips the scan below.
      if (prefixed.size() == wanted) return false;
      if (inner.size() == wanted) rest = i + 1;
      return inner.size() < wanted;
    });
  }
  for (std::size_t i = rest; i < keys_.size() && prefixed.size() < wanted; ++i) {
    if (keys_[i].starts_with(q) && !(exact && i == *exact)) prefixed.push_back(keys_[i]);
  }
  if (exact && limit > 0) result.push_back(keys_[*exact]);
  for (const auto& band : {prefixed, inner}) {
    for (const std::string_view key : band) {
      // The two bands together can hold more than the limit, so the inner one is cut here.
      if (result.size() == limit) return result;
      result.push_back(key);
    }
  }
  return result;
}

std::vector<std::uint32_t> Dictionary::match_karen(std::string_view query,
                                                   std::size_t limit) const {
  const std::string q = karen_form(query);
  std::vector<std::uint32_t> result;
  // The callback adds a match before it checks the limit, so a limit of 0 has to return early.
  if (limit == 0) return result;
  karen_folded_.for_each_containing(q, [&](std::size_t i, std::size_t) {
    result.push_back(static_cast<std::uint32_t>(i));
    return result.size() < limit;
  });
  return result;
}

std::vector<EnglishRecordView> Dictionary::english_records(std::uint32_t position) const {
  std::vector<EnglishRecordView> records;
  // The position must be below english_key_count(); the closing entry of first_record_ makes
  // position + 1 valid for the last key.
  for (std::uint32_t r = first_record_[position]; r < first_record_[position + 1]; ++r) {
    records.push_back({text_.view(records_[r].word), text_.view(records_[r].verb),
                       text_.view(records_[r].meaning)});
  }
  return records;
}

KarenRecordView Dictionary::karen_record(std::uint32_t index) const {
  return {text_.view(karen_[index].karen), text_.view(karen_[index].english)};
}

}  // namespace lexivane::lookup
