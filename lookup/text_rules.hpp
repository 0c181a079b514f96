// The text rules the page's lookups follow, in UTF-8: ECMAScript's `trim`
// white space, the Unicode default lower-casing of `toLowerCase`, and the
// test for Myanmar script.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexivane::lookup {

// Whether code point `c` is ECMAScript white space (WhiteSpace or LineTerminator).
bool is_js_space(char32_t c);

// `text` without the leading and trailing white space ECMAScript's `trim` removes.
std::string_view trim_js(std::string_view text);

// The Unicode default full lower-case mapping (context-sensitive final sigma
// included), independent of the locale, as `String.prototype.toLowerCase`.
std::string lower_case(std::string_view text);

// Whether `text` holds a Myanmar-script code point (the block and its two extensions).
bool has_myanmar_script(std::string_view text);

}  // namespace lexivane::lookup
