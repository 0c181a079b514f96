// Request path to asset: decoding, the candidate chain, page re-encoding,
// content type, and the policy path when a policy is configured.
#include "content/resolve_asset.hpp"

#include <glib.h>

#include <array>
#include <cstring>
#include <utility>

#include "content/content_type.hpp"
#include "content/csp.hpp"

namespace lexivane::content {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The byte range a second byte must fall in after lead byte `lead`, which
// rules out overlong forms, surrogates and code points past U+10FFFF.
std::pair<unsigned char, unsigned char> second_byte_range(unsigned char lead) noexcept {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

// The length of the well-formed sequence at the start of `bytes` (positive),
// or minus the length of the maximal ill-formed part there, which one U+FFFD
// replaces: a byte that can begin no sequence, or the longest beginning of a
// sequence that is cut short.
int scan_sequence(std::string_view bytes) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  int length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return -1;
  auto [low, high] = second_byte_range(lead);
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) return -i;
    const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if (b < low || b > high) return -i;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const int n = scan_sequence(bytes);
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string key(std::string_view x) {
  std::string path;
  path.reserve(x.size() + 1);
  if (!x.starts_with('/')) path += '/';
  path += x;
  return path;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) noexcept {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string make_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const int n = scan_sequence(bytes);
    if (n > 0) {
      out += bytes.substr(0, static_cast<std::size_t>(n));
    } else {
      out += kReplacement;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n > 0 ? n : -n));
  }
  return out;
}

std::string decode_request_path(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && g_ascii_isxdigit(path[i + 1]) &&
        g_ascii_isxdigit(path[i + 2])) {
      bytes += static_cast<char>(g_ascii_xdigit_value(path[i + 1]) * 16 +
                                 g_ascii_xdigit_value(path[i + 2]));
      i += 2;
    } else {
      bytes += path[i];
    }
  }
  return make_valid_utf8(bytes);
}

Resolution resolve_asset(const AssetTable& table, std::string_view request_path,
                         const std::optional<std::string>& content_policy, bool extend_policy) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  const std::string decoded = decode_request_path(request_path);

  std::string p = "index.html";
  if (!decoded.empty()) {
    const auto first_length =
        static_cast<std::size_t>(g_utf8_next_char(decoded.data()) - decoded.data());
    p = decoded.substr(first_length);
  }

  const std::array candidates = {key(p), key(p + ".html"), key(p + "/index.html"),
                                 std::string("/index.html")};
  for (const std::string& candidate : candidates) {
    std::optional<std::vector<std::uint8_t>> body = table.read(candidate);
    if (!body) continue;

    ResolvedAsset asset{candidate, std::move(*body), {}, std::nullopt};
    if (candidate.ends_with(".html")) {
      if (!is_valid_utf8(as_text(asset.body))) {
        const std::string repaired = make_valid_utf8(as_text(asset.body));
        asset.body.assign(repaired.begin(), repaired.end());
      }
      if (content_policy && extend_policy) {
        asset.policy =
            apply_content_policy(*content_policy, asset.body, table.hash_sources(candidate));
      } else if (content_policy) {
        asset.policy = *content_policy;
      }
    }
    asset.content_type = content_type_for(asset.body, p);
    return asset;
  }
  return ResolveFailure{std::string("asset not found: ").append(p)};
}

}  // namespace lexivane::content
