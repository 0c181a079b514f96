// The text rules the page's lookups follow, in UTF-8: ECMAScript's `trim`
// white space, the Unicode default lower-casing of `toLowerCase`, and the
// forms the desktop's search shows (terms joined, one-line text, a cut at a
// character boundary).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lexivane::lookup {

// `text` without the leading and trailing white space ECMAScript's `trim` removes.
std::string_view trim_js(std::string_view text);

// The Unicode default full lower-case mapping (context-sensitive final sigma
// included), independent of the locale, as `String.prototype.toLowerCase`.
std::string lower_case(std::string_view text);

// The terms split at white space and joined with single spaces; "" when none is left.
std::string join_terms(std::span<const std::string> terms);

// Every run of white space (line breaks included) made one space, ends trimmed.
std::string one_line(std::string_view text);

// At most `limit` user-perceived characters (grapheme clusters); a longer text is
// cut at a cluster boundary and ends in "…", which counts towards the limit.
std::string cut_text(std::string_view text, std::size_t limit);

// Whether `text` holds a Myanmar-script code point (the block and its two extensions).
bool has_myanmar_script(std::string_view text);

}  // namespace lexivane::lookup
