// Request path of an app-origin URL.
#include "content/request_path.hpp"

#include "content/origin_handler.hpp"

namespace lexivane::content {

std::string_view request_path(std::string_view url) noexcept {
  url = url.substr(0, url.find_first_of("?#"));
  if (!url.starts_with(kAppOrigin)) return {};
  return url.substr(kAppOrigin.size());
}

}  // namespace lexivane::content
