// Resolution of a request path to an asset: one trailing "/" dropped, percent
// escapes decoded, invalid UTF-8 repaired, then the candidates p, p.html,
// p/index.html and the start page tried in that order. A candidate that is
// missing or whose stream does not decode is passed over alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/asset_table.hpp"

namespace lexivane::content {

struct ResolvedAsset {
  std::string matched;             // the candidate the table answered
  std::vector<std::uint8_t> body;  // decoded; a page is valid UTF-8
  std::string_view content_type;   // static text
  // Only for pages, when a policy is configured: extended for the page, or
  // with `extend_policy` off the configured one as it stands.
  std::optional<std::string> policy;
};

struct ResolveFailure {
  std::string text;
};

using Resolution = std::variant<ResolvedAsset, ResolveFailure>;

// Every "%" and two hexadecimal digits become that byte (a lone or malformed
// "%" and "+" stay as they are); the bytes are then read as UTF-8 with each
// invalid sequence replaced by U+FFFD.
std::string decode_request_path(std::string_view path);

// `bytes` with each invalid UTF-8 sequence replaced by U+FFFD; NUL is valid.
std::string make_valid_utf8(std::string_view bytes);

Resolution resolve_asset(const AssetTable& table, std::string_view request_path,
                         const std::optional<std::string>& content_policy = std::nullopt,
                         bool extend_policy = true);

}  // namespace lexivane::content
