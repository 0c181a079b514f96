// The rules here follow web/src/lookup/word_forms.ts step for step, so that
// the window and the desktop's search offer the same hints; that file says
// why each rule is as it is.
#include "lookup/word_forms.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "lookup/text_rules.hpp"

namespace lexivane::lookup {
namespace {

constexpr std::string_view forms_file = "word_forms.json";

// A kind is stored as its position here. The constants below, kind_parts and kind_group all use
// that position, so reordering this list means changing them too.
constexpr std::array<std::string_view, 8> kinds = {
    "plural",          "past tense",
    "past participle", "past tense and past participle",
    "-ing form",       "third person singular",
    "comparative",     "superlative",
};

constexpr std::uint8_t plural = 0;
// A regular "-ed" form serves as both past tense and past participle, so the suffix rules use the
// combined kind. Kinds 1 and 2 come only from the table.
constexpr std::uint8_t past = 3;
constexpr std::uint8_t ing = 4;
constexpr std::uint8_t third = 5;
constexpr std::uint8_t comparative = 6;
constexpr std::uint8_t superlative = 7;

// These are bits, so that one label can name several parts of speech. No kind accepts `other`: a
// record labelled only "prep" refuses every hint, while an unrecognized label gives 0 and refuses
// none.
constexpr unsigned noun = 1;
constexpr unsigned verb = 2;
constexpr unsigned adjective = 4;
constexpr unsigned adverb = 8;
constexpr unsigned other = 16;

constexpr std::array<unsigned, 8> kind_parts = {
    noun, verb, verb, verb, verb, verb, adjective | adverb, adjective | adverb};
// The three past kinds share group 1, so an irregular past form of any of them stops the regular
// "-ed" rule for that base. The groups are kept as bits of a uint8_t and must stay below 8.
constexpr std::array<std::uint8_t, 8> kind_group = {0, 1, 1, 1, 2, 3, 4, 5};

constexpr std::size_t max_word_length = 45;

unsigned label_word_parts(std::string_view word) {
  static const std::unordered_map<std::string_view, unsigned> parts = {
      {"n", noun},
      {"noun", noun},
      {"v", verb},
      {"vt", verb},
      {"vi", verb},
      {"verb", verb},
      {"aux", verb},
      {"a", adjective},
      {"adj", adjective},
      {"adjective", adjective},
      {"adv", adverb},
      {"adverb", adverb},
      {"art", other},
      {"article", other},
      {"conj", other},
      {"conjunction", other},
      {"det", other},
      {"determiner", other},
      {"int", other},
      {"interj", other},
      {"interjection", other},
      {"num", other},
      {"numeral", other},
      {"pref", other},
      {"prefix", other},
      {"prep", other},
      {"preposition", other},
      {"pron", other},
      {"pronoun", other},
      {"suf", other},
      {"suffix", other},
  };
  const auto found = parts.find(word);
  return found == parts.end() ? 0 : found->second;
}

bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// One English word: letters, inner hyphens and apostrophes.
bool is_word(std::string_view text) {
  // True only right after a letter, so a mark can't come first, last or after another mark:
  // "well-known" passes, "dogs'" and "a--b" fail, and so does empty text.
  bool after_letter = false;
  for (const char c : text) {
    if (is_letter(c)) {
      after_letter = true;
    } else if ((c == '\'' || c == '-') && after_letter) {
      after_letter = false;
    } else {
      return false;
    }
  }
  return after_letter;
}

// Looks up each run of letters and ORs the results. "n., adj." gives 1 | 4 = 5; in "v.t." the "t"
// is unknown and adds nothing to the verb bit.
unsigned label_parts(std::string_view label) {
  const std::string lower = lower_case(label);
  unsigned parts = 0;
  std::size_t i = 0;
  while (i < lower.size()) {
    if (!is_letter(lower[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < lower.size() && is_letter(lower[i])) ++i;
    parts |= label_word_parts(std::string_view(lower).substr(begin, i - begin));
  }
  return parts;
}

// Empty pieces are kept, so there is always one piece more than there are separators; hints()
// compares that count with a key's alternatives. The pieces point into `text`, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

// The key's alternatives without square-bracket notes; empty where one is no word.
std::vector<std::string> key_headwords(std::string_view key) {
  if (key.find('[') == std::string_view::npos && key.find('/') == std::string_view::npos) {
    return {is_word(key) ? std::string(key) : std::string()};
  }
  std::string plain;
  for (std::size_t i = 0; i < key.size();) {
    // A '[' that is never closed is copied as it stands, and is_word() then refuses the
    // alternative holding it.
    const std::size_t close = key[i] == '[' ? key.find(']', i + 1) : std::string_view::npos;
    if (close != std::string_view::npos) {
      // The space keeps the text on both sides of a note apart: "a[b]c" becomes "a c", which is no
      // word, and not "ac". At the ends trim_js() removes it.
      plain += ' ';
      i = close + 1;
    } else {
      plain += key[i++];
    }
  }
  std::vector<std::string> words;
  for (const std::string_view alternative : split(plain, '/')) {
    const std::string_view word = trim_js(alternative);
    // An alternative that is no word keeps its place as an empty string, so that an index here
    // still matches the same index in a label split at '/'.
    words.emplace_back(is_word(word) ? std::string(word) : std::string());
  }
  return words;
}

bool is_vowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// One vowel and one last consonant that doubles before a suffix ("hop").
bool doubles_last(std::string_view stem) {
  if (stem.size() < 2) return false;
  const char last = stem.back();
  if (is_vowel(last) || last == 'w' || last == 'x' || last == 'y') return false;
  if (!is_vowel(stem[stem.size() - 2])) return false;
  // An earlier vowel rules the stem out: "hop" passes, while "rain" fails by its "a" and "visit"
  // by its first "i".
  for (std::size_t i = 0; i + 2 < stem.size(); ++i) {
    if (is_vowel(stem[i])) return false;
  }
  return true;
}

bool doubled(std::string_view stem) {
  if (stem.size() < 3) return false;
  const char last = stem.back();
  return last == stem[stem.size() - 2] && !is_vowel(last) && last != 'w' && last != 'x' &&
         last != 'y';
}

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string_view drop(std::string_view text, std::size_t count) {
  return text.substr(0, text.size() - count);
}

// The bases the suffix rules give for `word`, unchecked, as the page lists them.
std::vector<std::pair<std::string, std::uint8_t>> regular_bases(std::string_view word) {
  std::vector<std::pair<std::string, std::uint8_t>> bases;
  const auto add = [&](std::string base, std::initializer_list<std::uint8_t> kinds_of_base) {
    // One-letter bases are dropped, so "as" does not lead to "a".
    if (base.size() < 2) return;
    for (const std::uint8_t kind : kinds_of_base) bases.emplace_back(base, kind);
  };
  // Gives up to three bases for a suffix. "hopped" has the stem "hopp" and gives "hopp", "hoppe"
  // and "hop"; "hoping" gives only "hope", because "hop" would have doubled its "p". Bases that
  // are no headword drop out in hints().
  const auto stems = [&](std::string_view suffix, std::uint8_t kind) {
    if (!ends_with(word, suffix)) return;
    const std::string_view stem = drop(word, suffix.size());
    if (!doubles_last(stem)) add(std::string(stem), {kind});
    add(std::string(stem) + 'e', {kind});
    if (doubled(stem)) add(std::string(drop(stem, 1)), {kind});
  };
  if (ends_with(word, "s") && !ends_with(word, "ss"))
    add(std::string(drop(word, 1)), {plural, third});
  // These come on top of the plain "-s" rule: "boxes" gives "boxe" there and "box" here.
  for (const std::string_view ending : {"ses", "xes", "zes", "ches", "shes", "oes"}) {
    if (ends_with(word, ending)) add(std::string(drop(word, 2)), {plural, third});
  }
  if (ends_with(word, "ies")) add(std::string(drop(word, 3)) + 'y', {plural, third});
  stems("ed", past);
  if (ends_with(word, "ied")) add(std::string(drop(word, 3)) + 'y', {past});
  stems("ing", ing);
  if (ends_with(word, "ying")) add(std::string(drop(word, 4)) + "ie", {ing});
  stems("er", comparative);
  if (ends_with(word, "ier")) add(std::string(drop(word, 3)) + 'y', {comparative});
  stems("est", superlative);
  if (ends_with(word, "iest")) add(std::string(drop(word, 4)) + 'y', {superlative});
  return bases;
}

// An unknown kind gives kinds.size(), which the constructor must reject before using it as an
// index.
std::uint8_t kind_index(std::string_view kind) {
  const auto found = std::find(kinds.begin(), kinds.end(), kind);
  return static_cast<std::uint8_t>(found - kinds.begin());
}

}  // namespace

WordForms::WordForms(const Dictionary& dictionary, std::string_view forms_json)
    : dictionary_(&dictionary) {
  // With exceptions turned off, a syntax error comes back as a discarded value and can be reported
  // as a DataError like the other faults.
  const nlohmann::json table = nlohmann::json::parse(forms_json, nullptr, false);
  if (table.is_discarded()) throw DataError(std::string(forms_file) + ": not valid JSON");
  if (!table.is_object()) {
    throw DataError(std::string(forms_file) + ": not an object of form to [base, kind] pairs");
  }
  for (const auto& [form, entries] : table.items()) {
    const auto fault = [&form](const std::string& what) {
      return DataError(std::string(forms_file) + ": \"" + form + "\": " + what);
    };
    if (!entries.is_array()) throw fault("not a list of [base, kind] pairs");
    auto& list = table_[form];
    for (const nlohmann::json& entry : entries) {
      if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
          !entry[1].is_string()) {
        throw fault("an entry is not a [base, kind] pair");
      }
      const auto& kind = entry[1].get_ref<const std::string&>();
      const std::uint8_t index = kind_index(kind);
      if (index == kinds.size()) throw fault("\"" + kind + "\" is no word-form kind");
      const auto& base = entry[0].get_ref<const std::string&>();
      list.emplace_back(base, index);
      // ORed, as a base can appear under several forms. "went" as the past tense of "go" is kind
      // 1, group 1, and sets bit value 2 for "go".
      irregular_groups_[base] |= static_cast<std::uint8_t>(1U << kind_group[index]);
    }
  }

  const auto count = static_cast<std::uint32_t>(dictionary.english_key_count());
  for (std::uint32_t position = 0; position < count; ++position) {
    const std::string_view key = dictionary.key(position);
    // A plain key is skipped because hints() finds it with find_key().
    if (key.find('[') == std::string_view::npos && key.find('/') == std::string_view::npos) {
      continue;
    }
    const std::vector<std::string> words = key_headwords(key);
    for (std::uint32_t i = 0; i < words.size(); ++i) {
      if (words[i].empty()) continue;
      others_[words[i]].push_back({position, i, static_cast<std::uint32_t>(words.size())});
    }
  }
}

std::vector<FormHint> WordForms::hints(std::string_view query) const {
  const std::string form = lower_case(trim_js(query));
  if (form.size() > max_word_length || !is_word(form)) return {};

  struct Found {
    int band;
    std::uint32_t key;
    std::uint8_t kind;
  };
  std::vector<Found> found;
  // Band is left out of this set: the table is offered first, so a hint that the suffix rules
  // repeat stays in band 0.
  std::set<std::pair<std::uint8_t, std::uint32_t>> seen;
  const auto offer = [&](const std::string& base, std::uint8_t kind, int band) {
    if (base == form) return;
    std::vector<Alternative> alternatives;
    // A key that is the base itself counts as a single alternative, so its label is never split.
    if (const auto position = dictionary_->find_key(base))
      alternatives.push_back({*position, 0, 1});
    if (const auto other_keys = others_.find(base); other_keys != others_.end()) {
      alternatives.insert(alternatives.end(), other_keys->second.begin(), other_keys->second.end());
    }
    for (const Alternative& alternative : alternatives) {
      if (dictionary_->key(alternative.key) == form || seen.contains({kind, alternative.key})) {
        continue;
      }
      unsigned parts = 0;
      for (const EnglishRecordView& record : dictionary_->english_records(alternative.key)) {
        // For a key "practice/practise" labelled "n/v", the base "practise" is alternative 1 and
        // takes "v". If the numbers of labels and alternatives differ, the whole label counts for
        // each alternative.
        const std::vector<std::string_view> labels =
            alternative.count > 1 ? split(record.verb, '/') : std::vector<std::string_view>{};
        parts |= label_parts(labels.size() == alternative.count ? labels[alternative.position]
                                                                : record.verb);
      }
      // The parts of all the key's records are joined first, so one fitting record is enough. With
      // no recognized label the hint stays.
      if (parts != 0 && (parts & kind_parts[kind]) == 0) continue;
      seen.insert({kind, alternative.key});
      found.push_back({band, alternative.key, kind});
    }
  };

  if (const auto entries = table_.find(form); entries != table_.end()) {
    for (const auto& [base, kind] : entries->second) offer(base, kind, 0);
  }
  for (const auto& [base, kind] : regular_bases(form)) {
    const auto groups = irregular_groups_.find(base);
    const std::uint8_t bits = groups == irregular_groups_.end() ? 0 : groups->second;
    // Only the group with an irregular form is blocked: with bits 2 for "go", "goed" is refused (1
    // << 1), but "going" passes (1 << 2).
    if ((bits & (1U << kind_group[kind])) == 0) offer(base, kind, 1);
  }

  // No two entries share both key and kind, so there are no ties and the order is fixed.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tie(a.band, a.key, a.kind) < std::tie(b.band, b.key, b.kind);
  });
  std::vector<FormHint> hints;
  hints.reserve(found.size());
  for (const Found& hint : found) hints.push_back({hint.key, std::string(kinds[hint.kind])});
  return hints;
}

}  // namespace lexivane::lookup
