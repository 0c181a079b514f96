// The keys are taken on the web view before WebKit sees them, so the page
// does not get them either.
#include "shell/reload_keys.hpp"

namespace lexivane::shell {
namespace {

gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  const guint key = gdk_keyval_to_lower(event->keyval);
  const bool reload =
      (key == GDK_KEY_F5 && modifiers == 0) || (key == GDK_KEY_r && modifiers == GDK_CONTROL_MASK);
  if (!reload) return FALSE;
  webkit_web_view_reload(WEBKIT_WEB_VIEW(widget));
  return TRUE;
}

}  // namespace

void bind_reload_keys(WebKitWebView* view) {
  g_signal_connect(view, "key-press-event", G_CALLBACK(on_key_press), nullptr);
}

}  // namespace lexivane::shell
