// ICU finds the character boundaries; white space is ECMAScript's, as the
// page's lookups take it.
#include "search/result_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

#include "lookup/text_rules.hpp"

namespace lexivane::search {
namespace {

// The ends of the first `count` characters of `text` (fewer when it has
// fewer), as byte offsets; empty when ICU has no character iterator.
std::vector<std::size_t> character_ends(std::string_view text, std::size_t count) {
  std::vector<std::size_t> ends;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return ends;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  characters->setText(utext, status);
  if (U_SUCCESS(status)) {
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE && ends.size() < count;
         end = characters->next()) {
      ends.push_back(static_cast<std::size_t>(end));
    }
  }
  characters.reset();
  utext_close(utext);
  return ends;
}

}  // namespace

std::string one_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool space_pending = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    UChar32 c;
    int32_t at = static_cast<int32_t>(i);
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()),
            c);
    i = static_cast<std::size_t>(at);
    if (c >= 0 && lookup::is_js_space(static_cast<char32_t>(c))) {
      space_pending = !out.empty();
      continue;
    }
    if (space_pending) out.push_back(' ');
    space_pending = false;
    out.append(text.substr(start, i - start));
  }
  return out;
}

std::string join_terms(std::span<const std::string> terms) {
  std::string joined;
  for (const std::string& term : terms) {
    joined.append(term);
    joined.push_back(' ');
  }
  return one_line(joined);
}

std::size_t character_count(std::string_view text, std::size_t stop_after) {
  return character_ends(text, stop_after + 1).size();
}

std::string cut_text(std::string_view text, std::size_t limit) {
  if (limit == 0) return {};
  const std::vector<std::size_t> ends = character_ends(text, limit + 1);
  if (ends.size() <= limit) return std::string(text);
  // The first limit - 1 characters, then the ellipsis; no space before it.
  std::string out(lookup::trim_js(text.substr(0, limit == 1 ? 0 : ends[limit - 2])));
  out.append("…");
  return out;
}

}  // namespace lexivane::search
