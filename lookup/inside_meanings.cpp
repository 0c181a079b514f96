// Both searches run memmem over one buffer of all the texts and test the
// edges of each hit; the rules at the edges are the page's, on code points
// with ICU's character categories. The meanings are packed one byte per
// character as the page packs them: in UTF-8 every Myanmar character begins
// with the same byte, and memmem over them ran three to seven times slower.
#include "lookup/inside_meanings.hpp"

#include <string.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "lookup/text_rules.hpp"

namespace lexivane::lookup {
namespace {

constexpr UChar32 virama = 0x1039;
constexpr UChar32 asat = 0x103A;

bool in_categories(UChar32 c, std::uint32_t mask) {
  return c >= 0 && (U_GET_GC_MASK(c) & mask) != 0;
}
bool is_sign(UChar32 c) { return in_categories(c, U_GC_M_MASK); }
// A consonant or an independent vowel.
bool is_myanmar_letter(UChar32 c) {
  return c >= 0x1000 && c < 0x1080 && in_categories(c, U_GC_L_MASK);
}
bool is_word_character(UChar32 c) {
  return in_categories(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK);
}

// The code point at byte `i` of `text`, -1 at the end.
UChar32 code_point_at(std::string_view text, std::size_t i) {
  if (i >= text.size()) return -1;
  UChar32 c;
  auto at = static_cast<int32_t>(i);
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
  return c;
}

// Where the code point that ends at byte `i` (> 0) begins.
std::size_t start_before(std::string_view text, std::size_t i) {
  auto at = static_cast<int32_t>(i);
  U8_BACK_1(reinterpret_cast<const uint8_t*>(text.data()), 0, at);
  return static_cast<std::size_t>(at);
}

UChar32 code_point_before(std::string_view text, std::size_t i) {
  return i == 0 ? -1 : code_point_at(text, start_before(text, i));
}

// The index of the text in `starts` (one start per text) that holds byte `at`.
std::uint32_t text_at(const std::vector<std::uint32_t>& starts, std::size_t at) {
  return static_cast<std::uint32_t>(std::upper_bound(starts.begin(), starts.end(), at) -
                                    starts.begin() - 1);
}

// Calls accept(at) for each occurrence of `query` in `text` from `from` on;
// accept returns where to search next, or text.size() to stop.
template <typename Accept>
void for_each_occurrence(std::string_view text, std::string_view query, Accept accept) {
  std::size_t from = 0;
  while (from < text.size()) {
    const void* hit = memmem(text.data() + from, text.size() - from, query.data(), query.size());
    if (hit == nullptr) return;
    from = accept(static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()));
  }
}

// Whether the query at [at, end) of `text` is whole syllables: not after a
// virama (a stacked consonant is inside a syllable), and followed by neither a
// combining sign nor a letter that an asat or virama makes part of this
// syllable. The query's own first and last characters are checked before.
bool whole_syllables(std::string_view text, std::size_t at, std::size_t end) {
  if (code_point_before(text, at) == virama) return false;
  const UChar32 after = code_point_at(text, end);
  if (is_sign(after)) return false;
  if (!is_myanmar_letter(after)) return true;
  const UChar32 next = code_point_at(text, end + U8_LENGTH(after));
  return next != asat && next != virama;
}

// The packing: NUL parts texts; ASCII but NUL, ~ and DEL stays; Myanmar
// U+1000-U+107F is 0x80-0xFF; any other character is other_sign when it is a
// combining sign and other when not, one byte per UTF-16 unit.
constexpr unsigned char other = 0x7E;
constexpr unsigned char other_sign = 0x7F;
constexpr unsigned char packed_virama = virama - 0x1000 + 0x80;
constexpr unsigned char packed_asat = asat - 0x1000 + 0x80;

bool packs_exactly(UChar32 c) { return (c > 0 && c < other) || (c >= 0x1000 && c < 0x1080); }

// Appends the packing of `form`; returns whether it keeps every character.
bool pack(std::string_view form, std::string& out) {
  bool exact = true;
  for (std::size_t i = 0; i < form.size();) {
    UChar32 c;
    auto at = static_cast<int32_t>(i);
    U8_NEXT(reinterpret_cast<const uint8_t*>(form.data()), at, static_cast<int32_t>(form.size()),
            c);
    i = static_cast<std::size_t>(at);
    exact = exact && packs_exactly(c);
    if (c > 0 && c < other) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x1000 && c < 0x1080) {
      out.push_back(static_cast<char>(c - 0x1000 + 0x80));
    } else {
      out.push_back(static_cast<char>(is_sign(c) ? other_sign : other));
      if (c > 0xFFFF) out.push_back(static_cast<char>(other));
    }
  }
  return exact;
}

// Per packed byte: 1 a combining sign, 2 a Myanmar letter.
struct PackedClasses {
  unsigned char of[256] = {};
  PackedClasses() {
    of[other_sign] = 1;
    for (UChar32 c = 0x1000; c < 0x1080; ++c) {
      of[c - 0x1000 + 0x80] = is_sign(c) ? 1 : is_myanmar_letter(c) ? 2 : 0;
    }
  }
};

// whole_syllables on the packed text.
bool packed_whole_syllables(std::string_view text, std::size_t at, std::size_t end) {
  static const PackedClasses classes;
  const auto byte = [&](std::size_t i) -> unsigned char {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  if (at > 0 && byte(at - 1) == packed_virama) return false;
  const unsigned char after = classes.of[byte(end)];
  if (after == 1) return false;
  return !(after == 2 && (byte(end + 1) == packed_asat || byte(end + 1) == packed_virama));
}

// A gloss or query as searched: lower-cased, the curly apostrophes as '.
std::string gloss_form(std::string_view text) {
  std::string lower = lower_case(text);
  std::string out;
  out.reserve(lower.size());
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (lower.compare(i, 2, "\xE2\x80") == 0 && i + 2 < lower.size() &&
        (lower[i + 2] == '\x98' || lower[i + 2] == '\x99')) {
      out.push_back('\'');
      i += 2;
    } else {
      out.push_back(lower[i]);
    }
  }
  return out;
}

bool word_at(std::string_view text, std::size_t i) {
  return is_word_character(code_point_at(text, i));
}

// A word is letters, combining marks and digits; an apostrophe between two of
// them is inside the word, except before a final s ("cat's" is "cat" with an
// ending). Whether the word goes on before byte `at`:
bool word_before(std::string_view text, std::size_t at) {
  if (at == 0) return false;
  const std::size_t previous = start_before(text, at);
  if (word_at(text, previous)) return true;
  return text[previous] == '\'' && previous > 0 && word_at(text, start_before(text, previous));
}

// Whether the word goes on at byte `end`.
bool word_after(std::string_view text, std::size_t end) {
  if (word_at(text, end)) return true;
  if (end >= text.size() || text[end] != '\'' || !word_at(text, end + 1)) return false;
  return !(text[end + 1] == 's' && !word_at(text, end + 2));
}

}  // namespace

KarenMeaningIndex::KarenMeaningIndex(const Dictionary& dictionary) : dictionary_(&dictionary) {
  key_starts_.reserve(dictionary.english_key_count() + 1);
  for (std::uint32_t key = 0; key < dictionary.english_key_count(); ++key) {
    key_starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    for (const EnglishRecordView& record : dictionary.english_records(key)) {
      const std::size_t start = text_.size();
      pack(karen_form(record.meaning), text_);
      longest_ = std::max(longest_, text_.size() - start);
      text_.push_back('\0');
    }
  }
  key_starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.shrink_to_fit();
}

// The exact test, for a query with characters the packing does not keep.
bool KarenMeaningIndex::key_holds(std::uint32_t key, std::string_view form) const {
  for (const EnglishRecordView& record : dictionary_->english_records(key)) {
    const std::string meaning = karen_form(record.meaning);
    for (std::size_t at = meaning.find(form); at != std::string::npos;
         at = meaning.find(form, at + 1)) {
      if (whole_syllables(meaning, at, at + form.size())) return true;
    }
  }
  return false;
}

std::vector<std::uint32_t> KarenMeaningIndex::find(std::string_view query,
                                                   std::size_t limit) const {
  std::vector<std::uint32_t> keys;
  const std::string q = karen_form(trim_js(query));
  if (limit == 0 || q.empty() || q.find('\0') != std::string::npos) return keys;
  // A letter that is neither killed nor stacked begins it, and no virama ends it.
  const UChar32 first = code_point_at(q, 0);
  if (!is_myanmar_letter(first)) return keys;
  const UChar32 second = code_point_at(q, U8_LENGTH(first));
  if (second == asat || second == virama || code_point_before(q, q.size()) == virama) return keys;
  std::string packed;
  const bool exact = pack(q, packed);
  if (packed.size() > longest_) return keys;
  for_each_occurrence(text_, packed, [&](std::size_t at) -> std::size_t {
    if (!packed_whole_syllables(text_, at, at + packed.size())) return at + 1;
    const std::uint32_t key = text_at(key_starts_, at);
    if (exact || key_holds(key, q)) keys.push_back(key);
    return keys.size() == limit ? text_.size() : key_starts_[key + 1];
  });
  return keys;
}

EnglishGlossIndex::EnglishGlossIndex(const Dictionary& dictionary) {
  starts_.reserve(dictionary.karen_record_count() + 1);
  for (std::uint32_t i = 0; i < dictionary.karen_record_count(); ++i) {
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    const std::string gloss = gloss_form(dictionary.karen_record(i).english);
    longest_ = std::max(longest_, gloss.size());
    text_ += gloss;
    text_.push_back('\0');
  }
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.shrink_to_fit();
}

std::vector<std::uint32_t> EnglishGlossIndex::find(std::string_view query,
                                                   std::size_t limit) const {
  std::vector<std::uint32_t> records;
  const std::string q = gloss_form(trim_js(query));
  if (limit == 0 || q.empty() || q.size() > longest_ || q.find('\0') != std::string::npos) {
    return records;
  }
  std::size_t letters = 0;
  for (std::size_t i = 0; i < q.size();) {
    UChar32 c;
    auto at = static_cast<int32_t>(i);
    U8_NEXT(reinterpret_cast<const uint8_t*>(q.data()), at, static_cast<int32_t>(q.size()), c);
    i = static_cast<std::size_t>(at);
    if (in_categories(c, U_GC_L_MASK)) ++letters;
  }
  if (letters < 3) return records;
  const bool check_start = word_at(q, 0);
  const bool check_end = word_at(q, start_before(q, q.size()));
  for_each_occurrence(text_, q, [&](std::size_t at) -> std::size_t {
    if ((check_start && word_before(text_, at)) ||
        (check_end && word_after(text_, at + q.size()))) {
      return at + 1;
    }
    const std::uint32_t record = text_at(starts_, at);
    records.push_back(record);
    return records.size() == limit ? text_.size() : starts_[record + 1];
  });
  return records;
}

std::vector<std::uint32_t> keys_with_karen_meaning(const Dictionary& dictionary,
                                                   std::string_view query, std::size_t limit) {
  return KarenMeaningIndex(dictionary).find(query, limit);
}

std::vector<std::uint32_t> karen_records_with_english_word(const Dictionary& dictionary,
                                                           std::string_view query,
                                                           std::size_t limit) {
  return EnglishGlossIndex(dictionary).find(query, limit);
}

}  // namespace lexivane::lookup
