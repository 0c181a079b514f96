// The mouse's back and forward buttons (X buttons 8 and 9). WebKitGTK hands
// them to the page as a press of no button, so the page cannot tell one
// from the other; the shell takes them before WebKit does and dispatches,
// in the page, the mouseup other engines send for them (button 3 back, 4
// forward) at the point under the pointer. The page goes back and forward
// through its cards on them; nothing here navigates the view.
#pragma once

#include <webkit2/webkit2.h>

namespace lexivane::shell {

void hand_history_buttons_to_page(WebKitWebView* view);

}  // namespace lexivane::shell
