// Help > Keyboard Shortcuts: GTK's shortcuts window listing the menu's
// accelerators and the keys the page answers in its search fields.
#pragma once

#include <gtk/gtk.h>

#include "shell/menu_model.hpp"

namespace lexivane::shell {

// Opens the window for `parent`, or brings back the one it already has.
void show_shortcuts_window(GtkWindow* parent, const menu::MenuBar& bar);

}  // namespace lexivane::shell
