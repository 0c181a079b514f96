// The request path of an app-origin URL: the text after `app://localhost` up
// to the first "?" or "#". The test is a plain prefix test on the URL text, so
// another host (app://elsewhere/...) gives an empty path, which resolves to the
// start page, while a longer host that begins the same (app://localhostx/a)
// leaves its tail ("x/a") in the path.
#pragma once

#include <string_view>

namespace lexivane::content {

// A view into `url`.
std::string_view request_path(std::string_view url) noexcept;

}  // namespace lexivane::content
