// The web view of a window: created with the app scheme bound and pointed at
// its start address, with the shell's own handling of file drops.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "config/app_context.hpp"
#include "shell/gobject_ptr.hpp"
#include "shell/startup.hpp"

namespace lexivane::shell {

// Where a window's page starts: the origin itself for "index.html", any other
// start page resolved against the origin. A development build loads the
// development server instead.
std::string start_address(const config::AppContext& context, const config::WindowSpec& spec,
                          const WindowOptions& options);

// Creates the view on `app`'s web context, binds the origin handler for
// `start` and reports page loads to `app`. The caller holds the one reference
// until it has packed the view into its window, then loads `start`.
GObjectPtr<WebKitWebView> create_web_view(Application& app, const config::WindowSpec& spec,
                                          const WindowOptions& options, const std::string& start);

// Prepares the web context that every view shares: the app scheme, and with
// `automation` the WebDriver hooks.
void prepare_web_context(Application& app, WebKitWebContext* context, bool automation);

}  // namespace lexivane::shell
