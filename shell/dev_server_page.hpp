// A development build started before the development server would show only
// the engine's "Could not connect". It shows instead a page saying how to
// start the server; F5 then loads the server's page (shell/reload_keys.cpp).
#pragma once

#include <webkit2/webkit2.h>

namespace lexivane::shell {

void explain_missing_dev_server(WebKitWebView* view);

}  // namespace lexivane::shell
