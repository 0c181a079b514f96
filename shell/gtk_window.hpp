// Native windows on GTK 3, created from a WindowSpec.
#pragma once

#include <gtk/gtk.h>

#include "shell/gtk_application.hpp"

namespace lexivane::shell {

// A fresh pixbuf copied from the icon's RGBA pixels.
GdkPixbuf* icon_pixbuf(const config::WindowIcon& icon);

// Creates the window and, right after it, its web view (loaded with the start
// address), and fills `entry`. The window is shown per the spec.
StepResult create_window(Application& app, const config::WindowSpec& spec,
                         const WindowOptions& options, GMenuModel* menu_bar, WindowEntry& entry);

}  // namespace lexivane::shell
