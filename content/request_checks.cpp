// Request checks on GLib's URI parser and the token grammar of HTTP.
#include "content/request_checks.hpp"

#include <glib.h>

#include <algorithm>
#include <string>

namespace lexivane::content {

bool is_valid_url(std::string_view url) {
  const std::string text(url);
  // Embedded NULs would end the text early and pass a cut URL.
  if (text.find('\0') != std::string::npos) return false;
  return g_uri_is_valid(text.c_str(),
                        static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED),
                        nullptr);
}

bool is_token(std::string_view text) {
  constexpr std::string_view marks = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return g_ascii_isalnum(c) || marks.find(c) != std::string_view::npos;
  });
}

bool is_valid_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

}  // namespace lexivane::content
