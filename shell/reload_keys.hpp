// F5 and Ctrl+R reload the page. Development builds bind them, so that a page
// served by the development server can be reloaded without a restart; the
// shipped program has no reload key.
#pragma once

#include <webkit2/webkit2.h>

namespace lexivane::shell {

void bind_reload_keys(WebKitWebView* view);

}  // namespace lexivane::shell
