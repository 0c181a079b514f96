// The WindowSpec fields that GTK 3 and WebKitGTK have a counterpart for,
// beyond the window's size, position, title and frame (gtk_window.cpp).
// Fields with no counterpart on Linux are listed in docs/window-settings.md.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/shell_config.hpp"
#include "shell/gtk_application.hpp"

namespace lexivane::shell {

// Construct-time: whether the view keeps website data only in memory.
inline gboolean is_ephemeral(const config::WindowSpec& spec) {
  return spec.private_browsing ? TRUE : FALSE;
}

// The view's transparent background and proxy.
void apply_view_settings(WebKitWebView* view, const config::WindowSpec& spec);

// The window's appearance (light or dark variant of the theme), its maximize
// and minimize functions, its owner window and the keyboard zoom shortcuts.
// Fails when the owner window named by `parent_window` is not open.
StepResult apply_window_settings(Application& app, GtkWindow* window, WebKitWebView* view,
                                 const config::WindowSpec& spec);

}  // namespace lexivane::shell
