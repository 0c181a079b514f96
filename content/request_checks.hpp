// Whether the parts of a request the web view hands over are well formed, as
// the handler's edge takes them: an absolute URL, a method that is an HTTP
// token, header names that are tokens and values that cannot split or cut a
// response head. The same value check guards the handler's own header fields.
#pragma once

#include <string_view>

namespace lexivane::content {

// An absolute URL. Relaxed about "%": one without two hexadecimal digits is
// ordinary text in a request path, which resolution keeps as it stands.
bool is_valid_url(std::string_view url);

// An HTTP token (RFC 9110 "tchar"s, at least one); a method and a header name
// are both tokens.
bool is_token(std::string_view text);

// Tab, space and visible characters; bytes from 0x80 are passed as they are.
// Control characters (CR, LF, NUL among them) would split or truncate a head.
bool is_valid_header_value(std::string_view value);

inline bool is_valid_method(std::string_view method) { return is_token(method); }
inline bool is_valid_header(std::string_view name, std::string_view value) {
  return is_token(name) && is_valid_header_value(value);
}

}  // namespace lexivane::content
