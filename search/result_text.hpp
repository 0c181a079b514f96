// The text forms the desktop's search shows: the terms it sends joined into
// one query, text on one line, and a cut to what one line of results holds.
// Lengths count user-perceived characters (grapheme clusters), not bytes: a
// visible Karen character takes up to about a dozen bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lexivane::search {

// The terms split at white space and joined with single spaces; "" when none is left.
std::string join_terms(std::span<const std::string> terms);

// Every run of white space (line breaks included) made one space, ends trimmed.
std::string one_line(std::string_view text);

// The number of user-perceived characters in `text`, counted up to `stop_after` + 1.
std::size_t character_count(std::string_view text, std::size_t stop_after);

// At most `limit` user-perceived characters; a longer text is cut at a
// character boundary and ends in "…", which counts towards the limit.
std::string cut_text(std::string_view text, std::size_t limit);

}  // namespace lexivane::search
