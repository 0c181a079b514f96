// The origin handler that serves a window's pages under the configured
// PageSecurity: which content security policy pages carry, and whether the
// handler may extend it.
#pragma once

#include <string_view>

#include "config/app_context.hpp"
#include "content/origin_handler.hpp"

namespace lexivane::config {

// Answers from the context's asset table. Pages carry `dev_content_policy` in
// a development build and `content_policy` otherwise, extended with hash
// sources and fresh nonces unless `keep_served_policy_untouched` is on; with
// no policy configured they carry none. Throws std::invalid_argument as the
// handler does for a `window_url` without an origin.
content::AppOriginHandler page_origin_handler(const AppContext& context,
                                              std::string_view window_url, bool development_build);

}  // namespace lexivane::config
