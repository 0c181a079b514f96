/*
 * Connects two handlers to a web view: the press handler only swallows the history buttons, while
 * the release handler turns each into a script that dispatches one synthetic mouseup in the page.
 */
#include "shell/history_buttons.hpp"

#include <string>

namespace lexivane::shell {
namespace {

constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

// The DOM's numbers for the two buttons.
constexpr int kDomBack = 3;
constexpr int kDomForward = 4;

bool is_history_button(const GdkEventButton* event) {
  return event->button == kBackButton || event->button == kForwardButton;
}

// A press of either button is taken whole: WebKit would report it as a
// press of no button.
gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer) {
  return is_history_button(event) ? TRUE : FALSE;
}

gboolean on_release(GtkWidget* widget, GdkEventButton* event, gpointer) {
  if (!is_history_button(event)) return FALSE;
  // Only 8 and 9 get past the check above, so whatever is not 8 is forward: 9 gives 4.
  const int button = event->button == kBackButton ? kDomBack : kDomForward;
  // Truncated to whole pixels, 10.7 to 10; an int also prints without a locale's decimal comma,
  // which would split the script's arguments.
  const std::string x = std::to_string(static_cast<int>(event->x));
  const std::string y = std::to_string(static_cast<int>(event->y));
  // elementFromPoint gives null outside the viewport; the document then receives the event.
  const std::string script =
      "(() => { const at = document.elementFromPoint(" + x + ", " + y +
      ") ?? document; at.dispatchEvent(new MouseEvent('mouseup', { button: " +
      std::to_string(button) + ", clientX: " + x + ", clientY: " + y +
      ", bubbles: true, cancelable: true, composed: true, view: window })); })();";
  // With no callback, the script's result and errors are dropped.
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  return TRUE;
}

}  // namespace

void hand_history_buttons_to_page(WebKitWebView* view) {
  // Connected handlers run before WebKit's own class handler, and returning TRUE stops the
  // emission there.
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_press), nullptr);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_release), nullptr);
}

}  // namespace lexivane::shell
