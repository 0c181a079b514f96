// The app-origin handler: request path, resolution, and the response with its
// header fields. A response whose header values would not be valid on the
// wire is turned into a 500 here, so the web view never sees a broken head.
#include "content/origin_handler.hpp"

#include <glib.h>

#include <stdexcept>
#include <variant>

#include "content/request_checks.hpp"
#include "content/request_path.hpp"
#include "content/resolve_asset.hpp"

namespace lexivane::content {
namespace {

// Reduces the window URL to its origin once, at construction, and answers each request with that
// stored string. A request goes through request_path and resolve_asset, and the result becomes
// either a page response or, through one shared lambda, a plain-text 500. A bad window URL throws
// from the constructor, whereas exceptions derived from std::exception during resolution are
// turned into that 500.
std::string origin_of(std::string_view window_url) {
  const std::string url(window_url);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, &error);
  if (uri == nullptr || g_uri_get_host(uri) == nullptr || *g_uri_get_host(uri) == '\0') {
    throw std::invalid_argument(std::string("window URL has no origin: ").append(url));
  }
  const std::string_view host = g_uri_get_host(uri);
  std::string origin = g_uri_get_scheme(uri);
  origin += "://";
  // GUri hands an IPv6 literal back without its brackets.
  const bool ipv6 = host.find(':') != std::string_view::npos;
  if (ipv6) origin += '[';
  origin += host;
  if (ipv6) origin += ']';
  // GUri reports -1 when the URL names no port.
  if (g_uri_get_port(uri) != -1) {
    origin += ':';
    origin += std::to_string(g_uri_get_port(uri));
  }
  // The 500 path sends origin_ without checking it again, so it relies on this test.
  if (!is_valid_header_value(origin))
    throw std::invalid_argument("window URL origin is not a valid header value");
  return origin;
}

}  // namespace

// The table is kept by reference and must outlive the handler.
AppOriginHandler::AppOriginHandler(const AssetTable& table, std::string_view window_url,
                                   std::optional<std::string> content_policy, bool extend_policy)
    : table_(table),
      origin_(origin_of(window_url)),
      content_policy_(std::move(content_policy)),
      extend_policy_(extend_policy) {}

Response AppOriginHandler::handle(const Request& request) const noexcept {
  const auto failure = [this](std::string text) {
    Response response;
    response.status = 500;
    response.headers = {{"access-control-allow-origin", origin_},
                        {"content-type", "text/plain"},
                        {"content-length", std::to_string(text.size())}};
    response.body.assign(text.begin(), text.end());
    return response;
  };

  try {
    Resolution resolution =
        resolve_asset(table_, request_path(request.url), content_policy_, extend_policy_);
    if (auto* failed = std::get_if<ResolveFailure>(&resolution))
      return failure(std::move(failed->text));

    auto& asset = std::get<ResolvedAsset>(resolution);
    Response response;
    response.headers = {{"access-control-allow-origin", origin_},
                        {"content-type", std::string(asset.content_type)}};
    if (asset.policy)
      response.headers.emplace_back("content-security-policy", std::move(*asset.policy));
    // Runs before "content-length" is added, since that value is just digits made here. The
    // failure text names the field but leaves out the rejected value.
    for (const auto& [name, value] : response.headers) {
      if (!is_valid_header_value(value))
        return failure(std::string("invalid value for header ").append(name));
    }
    // The size has to be read before the next line moves the body away.
    response.headers.emplace_back("content-length", std::to_string(asset.body.size()));
    response.body = std::move(asset.body);
    return response;
  } catch (const std::exception& error) {
    return failure(error.what());
  }
}

}  // namespace lexivane::content
