// The text rules the page's lookups follow, in UTF-8: ECMAScript's `trim`
// white space, the Unicode default lower-casing of `toLowerCase`, the test
// for Myanmar script, and the matching form of Karen text.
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

// The matching form of Karen text, as the page's karenForm
// (web/src/lookup/karen_form.ts): zero-width characters removed, lower-cased,
// the look-alikes made one letter (၀ as ဝ, ၦ as ပှ, ၥ as ာ), the signs after
// each letter in one order and each once, then NFC. Spellings that show the
// same have the same form.
std::string karen_form(std::string_view text);

}  // namespace lexivane::lookup
