// The binding of the app-private scheme onto WebKitGTK: turns each
// WebKitURISchemeRequest into a content::Request, asks the web view's
// AppOriginHandler, and delivers the Response whole.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "content/origin_handler.hpp"

namespace lexivane::shell {

inline constexpr const char* kAppScheme = "app";

// Registers the "app" scheme on `context`; once per context, before any view
// of it loads. Requests go to the handler bound to the requesting view.
void register_app_scheme(WebKitWebContext* context);

// Binds `handler` to `view` for as long as the view lives.
void bind_origin_handler(WebKitWebView* view, std::unique_ptr<content::AppOriginHandler> handler);

}  // namespace lexivane::shell
