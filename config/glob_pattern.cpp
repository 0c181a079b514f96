// GlobPattern over GLib's GPatternSpec.
#include "config/glob_pattern.hpp"

#include <glib.h>

namespace lexivane::config {

std::optional<GlobPattern> GlobPattern::compile(std::string_view pattern) {
  // Emptiness is tested first because an empty view may hold a null data pointer. Given an
  // explicit length, g_utf8_validate also refuses embedded NULs, so c_str() below cannot cut the
  // pattern short.
  if (pattern.empty() ||
      !g_utf8_validate(pattern.data(), static_cast<gssize>(pattern.size()), nullptr)) {
    return std::nullopt;
  }
  if (pattern.find_first_of("[]{}\\") != std::string_view::npos) return std::nullopt;
  std::string text(pattern);
  GPatternSpec* spec = g_pattern_spec_new(text.c_str());
  return GlobPattern(std::move(text), spec);
}

GlobPattern::GlobPattern(const GlobPattern& other)
    : text_(other.text_), spec_(g_pattern_spec_copy(other.spec_.get())) {}

GlobPattern& GlobPattern::operator=(const GlobPattern& other) {
  // The copy is complete before the move assignment replaces anything, so a throw while copying
  // the text leaves this object unchanged.
  if (this != &other) *this = GlobPattern(other);
  return *this;
}

bool GlobPattern::matches(std::string_view label) const {
  // g_pattern_spec_match wants a NUL-terminated copy beside the length.
  const std::string copy(label);
  return g_pattern_spec_match(spec_.get(), copy.size(), copy.c_str(), nullptr);
}

void GlobPattern::Free::operator()(_GPatternSpec* spec) const noexcept {
  g_pattern_spec_free(spec);
}

}  // namespace lexivane::config
