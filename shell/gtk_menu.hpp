// Renders the menu data onto GTK: a GMenu model for the window's menu bar,
// the application's and each window's actions, and the accelerators.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/menu_model.hpp"
#include "shell/startup.hpp"

namespace lexivane::shell {

class Application;

// Command → Primary (Ctrl), Option → Alt, Shift → Shift, Control → Control.
std::string accelerator_for(const menu::Shortcut& shortcut);

GMenu* render_menu_bar(const menu::MenuBar& bar);

// An error naming the first item of `bar` whose action no action table
// defines (GTK would silently grey it), or nothing.
StepResult undefined_menu_action(const menu::MenuBar& bar);

// "app.*" actions (About, Hide, Hide Others, Quit) and the accelerators of
// every item that has a shortcut. An action is enabled when the items of
// `bar` bound to it and their submenus are: GTK draws an item by its action's
// state, and a disabled action's shortcut does nothing. Fails when an item
// names an action that does not exist.
StepResult install_app_actions(Application& app, const menu::MenuBar& bar);

// "win.*" actions of one window: Close Window, the editing commands sent to
// its web view, Toggle Full Screen, Minimize, Zoom and Keyboard Shortcuts;
// enabled as in `bar`, which must outlive the window.
void install_window_actions(GtkApplicationWindow* window, WebKitWebView* view,
                            const menu::MenuBar& bar);

}  // namespace lexivane::shell
