// WindowSpec fields on GTK 3 and WebKitGTK. With the shipped values each one
// leaves the toolkit's default in place.
#include "shell/window_settings.hpp"

#include <string>

namespace lexivane::shell {

namespace {

// Ctrl with +, = or keypad + zooms in by a tenth, Ctrl with - zooms out, Ctrl+0 resets.
gboolean on_zoom_key(GtkWidget*, GdkEventKey* event, gpointer data) {
  // Shift may be down: "+" is a shifted key on many layouts.
  if ((event->state & gtk_accelerator_get_default_mod_mask() & ~GDK_SHIFT_MASK) != GDK_CONTROL_MASK)
    return FALSE;
  auto* view = WEBKIT_WEB_VIEW(data);
  const double zoom = webkit_web_view_get_zoom_level(view);
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      webkit_web_view_set_zoom_level(view, zoom * 1.1);
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      webkit_web_view_set_zoom_level(view, zoom / 1.1);
      return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      webkit_web_view_set_zoom_level(view, 1.0);
      return TRUE;
    default:
      return FALSE;
  }
}

// The window manager offers maximize and minimize by these hints once the
// window exists on the display.
void on_realize_functions(GtkWidget* widget, gpointer data) {
  const auto functions = static_cast<GdkWMFunction>(GPOINTER_TO_INT(data));
  if (GdkWindow* gdk = gtk_widget_get_window(widget)) gdk_window_set_functions(gdk, functions);
}

}  // namespace

void apply_view_settings(WebKitWebView* view, const config::WindowSpec& spec) {
  if (spec.transparent_background) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  }
  if (spec.proxy) {
    WebKitNetworkProxySettings* proxy =
        webkit_network_proxy_settings_new(spec.proxy->c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(
        webkit_web_view_get_website_data_manager(view), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    webkit_network_proxy_settings_free(proxy);
  }
}

StepResult apply_window_settings(Application& app, GtkWindow* window, WebKitWebView* view,
                                 const config::WindowSpec& spec) {
  if (spec.parent_window) {
    GtkWindow* parent = app.window(*spec.parent_window);
    if (!parent)
      return "the owner window '" + *spec.parent_window + "' of window '" + spec.label +
             "' is not open";
    gtk_window_set_transient_for(window, parent);
  }
  // GTK keeps one theme variant per application: the last window that asks wins.
  if (spec.appearance) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 *spec.appearance == config::Appearance::dark ? TRUE : FALSE, nullptr);
  }
  if (spec.transparent_background) {
    GtkWidget* widget = GTK_WIDGET(window);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
      gtk_widget_set_visual(widget, rgba);
    gtk_widget_set_app_paintable(widget, TRUE);
  }
  if (!spec.can_maximize || !spec.can_minimize) {
    int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
    if (spec.can_resize) functions |= GDK_FUNC_RESIZE;
    if (spec.can_maximize) functions |= GDK_FUNC_MAXIMIZE;
    if (spec.can_minimize) functions |= GDK_FUNC_MINIMIZE;
    if (!spec.can_close) functions &= ~GDK_FUNC_CLOSE;
    g_signal_connect(window, "realize", G_CALLBACK(on_realize_functions),
                     GINT_TO_POINTER(functions));
  }
  if (spec.zoom_keys) g_signal_connect(window, "key-press-event", G_CALLBACK(on_zoom_key), view);
  return std::nullopt;
}

}  // namespace lexivane::shell
