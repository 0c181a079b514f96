// Request path to asset: decoding, the candidate chain, page re-encoding,
// content type, and the policy path when a policy is configured.
#include "content/resolve_asset.hpp"

#include <glib.h>

#include <array>
#include <cstring>

#include "content/content_type.hpp"
#include "content/csp.hpp"

namespace lexivane::content {
namespace {

// GLib counts NUL as invalid whenever a length is given, though it is valid
// UTF-8; so validate and repair the NUL-separated runs one by one.
template <typename Run>
void for_each_nul_separated_run(std::string_view bytes, Run run) {
  while (true) {
    const std::size_t nul = bytes.find('\0');
    run(bytes.substr(0, nul));
    if (nul == std::string_view::npos) return;
    bytes.remove_prefix(nul + 1);
  }
}

bool is_valid_utf8(std::string_view bytes) {
  bool valid = true;
  for_each_nul_separated_run(bytes, [&](std::string_view run) {
    valid = valid && g_utf8_validate_len(run.data(), run.size(), nullptr);
  });
  return valid;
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
  bool first = true;
  for_each_nul_separated_run(bytes, [&](std::string_view run) {
    if (!first) out += '\0';
    first = false;
    if (g_utf8_validate_len(run.data(), run.size(), nullptr)) {
      out += run;
    } else {
      g_autofree gchar* repaired = g_utf8_make_valid(run.data(), static_cast<gssize>(run.size()));
      out += repaired;
    }
  });
  return out;
}

std::string decode_request_path(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && g_ascii_isxdigit(path[i + 1]) &&
        g_ascii_isxdigit(path[i + 2])) {
      bytes += static_cast<char>(g_ascii_xdigit_value(path[i + 1]) * 16 + g_ascii_xdigit_value(path[i + 2]));
      i += 2;
    } else {
      bytes += path[i];
    }
  }
  return is_valid_utf8(bytes) ? bytes : make_valid_utf8(bytes);
}

Resolution resolve_asset(const AssetTable& table, std::string_view request_path,
                         const std::optional<std::string>& content_policy) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  const std::string decoded = decode_request_path(request_path);

  std::string p = "index.html";
  if (!decoded.empty()) {
    const auto first_length = static_cast<std::size_t>(g_utf8_next_char(decoded.data()) - decoded.data());
    p = decoded.substr(first_length);
  }

  const std::array candidates = {key(p), key(p + ".html"), key(p + "/index.html"), std::string("/index.html")};
  for (const std::string& candidate : candidates) {
    std::optional<std::vector<std::uint8_t>> body = table.read(candidate);
    if (!body) continue;

    ResolvedAsset asset{candidate, std::move(*body), {}, std::nullopt};
    if (candidate.ends_with(".html")) {
      if (!is_valid_utf8(as_text(asset.body))) {
        const std::string repaired = make_valid_utf8(as_text(asset.body));
        asset.body.assign(repaired.begin(), repaired.end());
      }
      if (content_policy) {
        asset.policy = apply_content_policy(*content_policy, asset.body, table.hash_sources(candidate));
      }
    }
    asset.content_type = content_type_for(asset.body, p);
    return asset;
  }
  return ResolveFailure{std::string("asset not found: ").append(p)};
}

}  // namespace lexivane::content
