// Renders the menu data onto GTK: a GMenu model for the window's menu bar,
// the application's and each window's actions, and the accelerators.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/menu_model.hpp"

namespace lexivane::shell {

class Application;

// Command → Primary (Ctrl), Option → Alt, Shift → Shift, Control → Control.
std::string accelerator_for(const menu::Shortcut& shortcut);

GMenu* render_menu_bar(const menu::MenuBar& bar);

// "app.*" actions (About, Services, Hide, Hide Others, Quit) and the accelerators
// of every item that has a shortcut. An action is enabled when the items of
// `bar` bound to it are: GTK draws an item by its action's state, and a
// disabled action's shortcut does nothing.
void install_app_actions(Application& app, const menu::MenuBar& bar);

// "win.*" actions of one window: Close Window, the editing commands sent to
// its web view, Toggle Full Screen, Minimize and Zoom; enabled as in `bar`.
void install_window_actions(GtkApplicationWindow* window, WebKitWebView* view,
                            const menu::MenuBar& bar);

}  // namespace lexivane::shell
