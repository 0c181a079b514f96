/*
 * Turns a query into an ordered list of result ids, and an id back into the name and description
 * shown for it. The script of the query decides which match pass runs first, and every pass
 * appends to one shared vector. Match passes ask the dictionary only for the room still left under
 * the limit. Hint passes run last, because they check that vector to drop ids already answered.
 * Ids are built and parsed with the same two prefixes, so both directions must change together.
 */
#include "search/results.hpp"

#include <algorithm>
#include <charconv>

#include "lookup/text_rules.hpp"
#include "search/result_text.hpp"

namespace lexivane::search {
namespace {

constexpr std::string_view english_prefix = "en:";
constexpr std::string_view karen_prefix = "ksw:";

std::string english_id(std::string_view key) {
  return std::string(english_prefix) + std::string(key);
}
// Plain decimal is the one spelling that karen_index() accepts back.
std::string karen_id(std::uint32_t index) {
  return std::string(karen_prefix) + std::to_string(index);
}

// Expects the query already lower-cased. The vector must not hold more than `limit` entries, as
// the subtraction is unsigned and would wrap. With a limit of 10 and 4 Karen results before it, at
// most 6 keys are asked for.
void add_english(const lookup::Dictionary& dictionary, const std::string& query, std::size_t limit,
                 std::vector<SearchResult>& results) {
  for (const std::string_view key : dictionary.match_english(query, limit - results.size())) {
    results.push_back({english_id(key), ResultKind::english, key == query});
  }
}

// A hint after the matches: never exact, and left out when its entry is
// already in the answer or the answer is full.
void add_hint(std::string id, ResultKind kind, std::size_t limit,
              std::vector<SearchResult>& results) {
  if (results.size() >= limit) return;
  for (const SearchResult& result : results)
    if (result.id == id) return;
  results.push_back({std::move(id), kind, false});
}

// Offers word forms, then near spellings, then Karen records found through their glosses. A form
// counts towards `hint_limit` even when add_hint() drops it as a direct match, so it still uses
// one of the five places.
void add_english_hints(const SearchData& data, const std::string& query, bool no_matches,
                       std::size_t limit, std::vector<SearchResult>& results) {
  const lookup::Dictionary& dictionary = data.dictionary();
  // The matches used the untrimmed query; the hints need a trimmed key, and a query of white space
  // alone gets none.
  const std::string key(lookup::trim_js(query));
  if (key.empty()) return;
  std::vector<std::string> offered;
  for (const lookup::FormHint& hint : data.forms().hints(key)) {
    const std::string id = english_id(dictionary.key(hint.key));
    if (std::find(offered.begin(), offered.end(), id) != offered.end()) continue;
    if (offered.size() == hint_limit) break;
    offered.push_back(id);
    add_hint(id, ResultKind::english, limit, results);
  }
  if (no_matches) {
    // A headword offered as a form is not offered again.
    std::size_t shown = 0;
    // Asks for as many extra headwords as forms were offered, since that many may be skipped
    // below. With 2 forms offered it asks for 7, so 5 can remain after both are passed over.
    for (const std::uint32_t position :
         data.spelling().did_you_mean(key, hint_limit + offered.size())) {
      const std::string id = english_id(dictionary.key(position));
      if (std::find(offered.begin(), offered.end(), id) != offered.end()) continue;
      if (shown++ == hint_limit) break;
      add_hint(id, ResultKind::english, limit, results);
    }
  }
  for (const std::uint32_t index : data.glosses().find(key, hint_limit)) {
    add_hint(karen_id(index), ResultKind::karen, limit, results);
  }
}

// Slips come before the English entries whose meanings hold the query, and only when no Karen
// record matched. The second group is offered either way.
void add_karen_hints(const SearchData& data, const std::string& query, bool no_matches,
                     std::size_t limit, std::vector<SearchResult>& results) {
  const lookup::Dictionary& dictionary = data.dictionary();
  if (no_matches) {
    for (const std::uint32_t index : data.slips().slips(query, hint_limit))
      add_hint(karen_id(index), ResultKind::karen, limit, results);
  }
  for (const std::uint32_t position : data.meanings().find(query, hint_limit)) {
    add_hint(english_id(dictionary.key(position)), ResultKind::english, limit, results);
  }
}

void add_karen(const lookup::Dictionary& dictionary, const std::string& query, std::size_t limit,
               std::vector<SearchResult>& results) {
  // Query and record both go through karen_form() before they are compared, so `exact` does not
  // depend on differences that this form removes.
  const std::string form = lookup::karen_form(query);
  for (const std::uint32_t i : dictionary.match_karen(query, limit - results.size())) {
    const std::string record = lookup::karen_form(dictionary.karen_record(i).karen);
    results.push_back({karen_id(i), ResultKind::karen, lookup::trim_js(record) == form});
  }
}

// "(part of speech) meaning" per record, joined with " · ". Records are added
// until the text is longer than the limit, so that the cut shows the
// ellipsis whenever a record is left out.
std::string english_description(const std::vector<lookup::EnglishRecordView>& records) {
  std::string description;
  for (const lookup::EnglishRecordView& record : records) {
    const std::string verb = one_line(record.verb);
    const std::string meaning = one_line(record.meaning);
    // Skipped before the separator is added, so an empty record leaves no stray " · ".
    if (verb.empty() && meaning.empty()) continue;
    if (!description.empty()) description.append(" · ");
    // Some sources store the part of speech already bracketed: "(n)".
    const bool bracketed = verb.starts_with('(') && verb.ends_with(')');
    if (!verb.empty()) description.append(bracketed ? verb : "(" + verb + ")");
    if (!verb.empty() && !meaning.empty()) description.push_back(' ');
    description.append(meaning);
    // Exactly 120 characters do not stop the loop, so a further record still pushes the text over
    // and earns its ellipsis. With "(n) " and a gloss of 15 characters, five records take 107
    // characters and the sixth makes 129; the cut keeps 119 and adds "…".
    if (character_count(description, description_limit) > description_limit) break;
  }
  return cut_text(description, description_limit);
}

// Reads the number part of a Karen id. "1x" fails because parsing ends early, "99999999999"
// because it overflows 32 bits, and "01" because it reads as 1, which is written "1". An empty
// number is a parse error.
std::optional<std::uint32_t> karen_index(const lookup::Dictionary& dictionary,
                                         std::string_view number) {
  std::uint32_t index = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  // One spelling per index: no sign, no leading zeros.
  if (error != std::errc() || end != number.data() + number.size() ||
      index >= dictionary.karen_record_count() || std::to_string(index) != number) {
    return std::nullopt;
  }
  return index;
}

}  // namespace

// Members are initialised in the order the class declares them, so `dictionary_` must stay
// declared ahead of the indexes built from it.
SearchData::SearchData(lookup::Dictionary dictionary, std::string_view word_forms_json)
    : dictionary_(std::make_unique<const lookup::Dictionary>(std::move(dictionary))),
      forms_(*dictionary_, word_forms_json),
      spelling_(*dictionary_),
      slips_(*dictionary_),
      meanings_(*dictionary_),
      glosses_(*dictionary_) {}

std::vector<SearchResult> find_results(const SearchData& data, std::string_view query,
                                       std::size_t limit) {
  const lookup::Dictionary& dictionary = data.dictionary();
  std::vector<SearchResult> results;
  if (query.empty()) return results;
  const std::string q = lookup::lower_case(query);
  // Whether the view of the query's script lists nothing: its "did you
  // mean" (English) or slips (Karen) are offered only then.
  bool no_matches = false;
  if (lookup::has_myanmar_script(q)) {
    add_karen(dictionary, q, limit, results);
    // Taken between the two passes, so matches in the other script do not hold back the
    // suggestions. "sugar" may find a Karen record and still get "did you mean" when no English
    // key matched.
    no_matches = results.empty();
    add_english(dictionary, q, limit, results);
    // The Karen hints get the query as it was sent, not the lower-cased `q`.
    add_karen_hints(data, std::string(query), no_matches, limit, results);
  } else {
    add_english(dictionary, q, limit, results);
    no_matches = results.empty();
    add_karen(dictionary, q, limit, results);
    add_english_hints(data, q, no_matches, limit, results);
  }
  return results;
}

std::optional<ResultMeta> result_meta(const lookup::Dictionary& dictionary, std::string_view id) {
  if (id.starts_with(english_prefix)) {
    const std::optional<std::uint32_t> key = dictionary.find_key(id.substr(english_prefix.size()));
    if (!key) return std::nullopt;
    // A key can stand for several records. The name comes from the first one as it is written
    // there, so the key "god" can show "God"; front() relies on a found key having at least one
    // record.
    const std::vector<lookup::EnglishRecordView> records = dictionary.english_records(*key);
    return ResultMeta{std::string(id), one_line(records.front().word),
                      english_description(records)};
  }
  if (id.starts_with(karen_prefix)) {
    const std::optional<std::uint32_t> index =
        karen_index(dictionary, id.substr(karen_prefix.size()));
    if (!index) return std::nullopt;
    const lookup::KarenRecordView record = dictionary.karen_record(*index);
    // White space is collapsed before the cut, so line breaks and padding do not use up the
    // character limit.
    return ResultMeta{std::string(id), one_line(record.karen),
                      cut_text(one_line(record.english), description_limit)};
  }
  return std::nullopt;
}

}  // namespace lexivane::search
