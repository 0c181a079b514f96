// Files dragged into a web view from outside are taken by the shell: reported
// as drag events, never handed to the page, so a dropped file cannot make the
// view navigate away. Drags inside the page stay WebKit's.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace lexivane::shell {

class Application;

// Connects the view's drag-destination signals. The state lives with the
// view; deferred work holds only a weak reference to the view and does
// nothing once the view is gone or no longer the window's.
void take_file_drops(WebKitWebView* view, Application& app, const std::string& label);

}  // namespace lexivane::shell
