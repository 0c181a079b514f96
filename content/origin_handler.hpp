// Answers the web view's requests to the app-private origin app://localhost
// from the asset table: request path, resolution with its fallbacks, content
// type and the response's header fields. Knows nothing of the web view itself;
// the window shell turns its requests into `Request` and delivers `Response`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/asset_table.hpp"

namespace lexivane::content {

inline constexpr std::string_view kAppOrigin = "app://localhost";

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string url;
  std::string method;
  HeaderFields headers;
  std::vector<std::uint8_t> body;
};

// Status, header fields (names in lower case, in sending order) and the whole body.
struct Response {
  int status = 200;
  HeaderFields headers;
  std::vector<std::uint8_t> body;
};

class AppOriginHandler {
 public:
  // `window_url` is the URL the window was opened with; its origin goes into
  // "access-control-allow-origin". `content_policy` is the configured content
  // security policy, if any; pages are served with it extended by their hash
  // sources and fresh nonces, or with `extend_policy` off exactly as given
  // (and their placeholders left as they are). Throws std::invalid_argument when `window_url`
  // is not an absolute URL with a host, or its origin is no valid header value.
  AppOriginHandler(const AssetTable& table, std::string_view window_url,
                   std::optional<std::string> content_policy = std::nullopt,
                   bool extend_policy = true);

  // Only the request's URL counts: every method is answered alike, header
  // fields such as "range" are ignored, and nothing is cached. Never throws:
  // any failure becomes status 500 with a plain-text body.
  Response handle(const Request& request) const noexcept;

 private:
  const AssetTable& table_;
  std::string origin_;
  std::optional<std::string> content_policy_;
  bool extend_policy_;
};

}  // namespace lexivane::content
