// Semantic versions (major.minor.patch with optional pre-release and build
// parts) as the program states its own version. GLib has no parser for them,
// so this is a small strict one: a malformed text yields nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lexivane::config {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // dot-separated identifiers without the leading "-", or empty
  std::string build;        // dot-separated identifiers without the leading "+", or empty

  // "1.0.0", "1.2.3-beta.1+build.5": the text the version was parsed from.
  std::string to_string() const;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Numeric parts without leading zeros and within 64 bits; each identifier of the
// pre-release and build parts non-empty and made of ASCII letters, digits and
// '-', with purely numeric pre-release identifiers again without leading zeros.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace lexivane::config
