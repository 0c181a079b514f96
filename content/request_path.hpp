// The request path of an app-origin URL: the text after `app://localhost` up
// to the first "?" or "#". The test is a plain prefix test on the URL text, so
// any other host (or a longer one such as app://localhostx) gives an empty
// path, which resolves to the start page.
#pragma once

#include <string_view>

namespace lexivane::content {

// A view into `url`.
std::string_view request_path(std::string_view url) noexcept;

}  // namespace lexivane::content
