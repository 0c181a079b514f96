// The menu on GTK. Where Linux has no counterpart of an item's effect the
// nearest honest one is used: Hide iconifies the application's windows; Hide
// Others does nothing (the model shows it disabled), since an application
// cannot hide others here; Services opens an empty submenu, as there is no
// services menu. Whether an item is enabled comes from the model alone: it
// decides the state of the item's action, which GTK draws and obeys.
#include "shell/gtk_menu.hpp"

#include <map>
#include <string_view>

#include "shell/gtk_application.hpp"
#include "shell/shortcuts_window.hpp"

namespace lexivane::shell {

namespace {

// GMenu labels treat "_" as a mnemonic marker; shown titles carry none.
std::string escape_label(std::string_view title) {
  std::string out;
  for (char c : title) {
    if (c == '_') out += '_';
    out += c;
  }
  return out;
}

Application& app_of(gpointer data) { return *static_cast<Application*>(data); }

void on_about(GSimpleAction*, GVariant*, gpointer data) {
  guarded([&] {
    Application& app = app_of(data);
    const config::PackageIdentity& id = app.context().package_identity;
    const std::string version = id.version.to_string();
    GtkWindow* parent = gtk_application_get_active_window(app.gtk());
    // Name and version only: no copyright, credits or icon of the program's own.
    gtk_show_about_dialog(parent, "program-name", id.name.c_str(), "version", version.c_str(),
                          nullptr);
  });
}

void on_hide(GSimpleAction*, GVariant*, gpointer data) {
  for (GList* w = gtk_application_get_windows(app_of(data).gtk()); w; w = w->next)
    gtk_window_iconify(GTK_WINDOW(w->data));
}

void on_quit(GSimpleAction*, GVariant*, gpointer data) { app_of(data).quit(); }

const GActionEntry kAppActions[] = {
    {"about", on_about, nullptr, nullptr, nullptr, {}},
    {"unavailable", nullptr, nullptr, nullptr, nullptr, {}},
    {"hide", on_hide, nullptr, nullptr, nullptr, {}},
    {"hide-others", nullptr, nullptr, nullptr, nullptr, {}},
    {"quit", on_quit, nullptr, nullptr, nullptr, {}},
};

constexpr const char* kUnavailableAction = "app.unavailable";  // never enabled

WebKitWebView* view_of(gpointer data) { return WEBKIT_WEB_VIEW(data); }
GtkWindow* window_of(WebKitWebView* view) {
  return GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

constexpr const char* kMenuKey = "lexivane-menu";

void on_keyboard_shortcuts(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = window_of(view_of(data));
  const auto* bar =
      static_cast<const menu::MenuBar*>(g_object_get_data(G_OBJECT(window), kMenuKey));
  if (bar) show_shortcuts_window(window, *bar);
}

// Same path as the close control: delete-event, then destroy.
void on_close(GSimpleAction*, GVariant*, gpointer data) {
  gtk_window_close(window_of(view_of(data)));
}

void on_editing(GSimpleAction* action, GVariant*, gpointer data) {
  static const std::map<std::string_view, const char*> commands = {
      {"undo", WEBKIT_EDITING_COMMAND_UNDO},   {"redo", WEBKIT_EDITING_COMMAND_REDO},
      {"cut", WEBKIT_EDITING_COMMAND_CUT},     {"copy", WEBKIT_EDITING_COMMAND_COPY},
      {"paste", WEBKIT_EDITING_COMMAND_PASTE}, {"select-all", WEBKIT_EDITING_COMMAND_SELECT_ALL},
  };
  const auto it = commands.find(g_action_get_name(G_ACTION(action)));
  if (it != commands.end()) webkit_web_view_execute_editing_command(view_of(data), it->second);
}

void on_toggle_full_screen(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = window_of(view_of(data));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN))
    gtk_window_unfullscreen(window);
  else
    gtk_window_fullscreen(window);
}

void on_minimize(GSimpleAction*, GVariant*, gpointer data) {
  gtk_window_iconify(window_of(view_of(data)));
}

void on_zoom(GSimpleAction*, GVariant*, gpointer data) {
  GtkWindow* window = window_of(view_of(data));
  if (gtk_window_is_maximized(window))
    gtk_window_unmaximize(window);
  else
    gtk_window_maximize(window);
}

const GActionEntry kWindowActions[] = {
    {"close", on_close, nullptr, nullptr, nullptr, {}},
    {"undo", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"redo", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"cut", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"copy", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"paste", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"select-all", guard<on_editing>, nullptr, nullptr, nullptr, {}},
    {"toggle-full-screen", on_toggle_full_screen, nullptr, nullptr, nullptr, {}},
    {"minimize", on_minimize, nullptr, nullptr, nullptr, {}},
    {"zoom", on_zoom, nullptr, nullptr, nullptr, {}},
    {"keyboard-shortcuts", guard<on_keyboard_shortcuts>, nullptr, nullptr, nullptr, {}},
};

// "app.quit" → false when any item bound to it is disabled in the model, or
// sits in a disabled submenu: a submenu that cannot be opened must not answer
// its items' shortcuts either.
std::map<std::string, bool, std::less<>> enabled_actions(const menu::MenuBar& bar) {
  std::map<std::string, bool, std::less<>> enabled;
  for (const menu::Submenu& submenu : bar.submenus)
    for (const menu::Entry& entry : submenu.entries)
      if (const auto* item = std::get_if<menu::StandardItem>(&entry);
          item && !item->action.empty()) {
        const bool on = item->enabled && submenu.enabled;
        auto [at, added] = enabled.try_emplace(std::string(item->action), on);
        if (!added) at->second = at->second && on;
      }
  return enabled;
}

// Whether `action` ("app.quit") names an entry of the app or window table.
bool is_defined(std::string_view action) {
  const auto in = [&](std::string_view prefix, const auto& table) {
    if (!action.starts_with(prefix)) return false;
    for (const GActionEntry& entry : table)
      if (action.substr(prefix.size()) == entry.name) return true;
    return false;
  };
  return in("app.", kAppActions) || in("win.", kWindowActions);
}

// Adds the actions to `map` under `prefix` ("app." or "win.") and sets each
// one's enabled state from the model; an action no item names stays enabled.
void add_actions(GActionMap* map, std::string_view prefix, const GActionEntry* entries,
                 std::size_t count, gpointer data, const menu::MenuBar& bar) {
  g_action_map_add_action_entries(map, entries, static_cast<gint>(count), data);
  const auto enabled = enabled_actions(bar);
  for (std::size_t i = 0; i < count; ++i) {
    const auto it = enabled.find(std::string(prefix) + entries[i].name);
    if (it == enabled.end()) continue;
    g_simple_action_set_enabled(G_SIMPLE_ACTION(g_action_map_lookup_action(map, entries[i].name)),
                                it->second);
  }
}

// GTK draws an item that opens a submenu as enabled whatever its action says,
// so a disabled one is drawn as a plain item on an action that is never
// enabled: greyed, and it opens nothing.
GMenuItem* submenu_item(const std::string& label, GMenuModel* submenu, bool enabled) {
  if (!enabled) return g_menu_item_new(label.c_str(), kUnavailableAction);
  return g_menu_item_new_submenu(label.c_str(), submenu);
}

}  // namespace

StepResult undefined_menu_action(const menu::MenuBar& bar) {
  for (const menu::Submenu& submenu : bar.submenus)
    for (const menu::Entry& entry : submenu.entries)
      if (const auto* item = std::get_if<menu::StandardItem>(&entry);
          item && !item->action.empty() && !is_defined(item->action))
        return "the menu item '" + item->shown_title() + "' names the action '" +
               std::string(item->action) + "', which no action table defines";
  return std::nullopt;
}

std::string accelerator_for(const menu::Shortcut& shortcut) {
  const menu::ModifierMask mask = shortcut.mask();
  std::string accel;
  if (mask.command) accel += "<Primary>";
  if (mask.control) accel += "<Control>";
  if (mask.shift) accel += "<Shift>";
  if (mask.option) accel += "<Alt>";
  // Key names as GTK parses them: "a" for a, "question" for '?'; a longer
  // key is named already ("F11").
  if (shortcut.key.size() != 1) return accel + shortcut.key;
  const char* name = gdk_keyval_name(gdk_unicode_to_keyval(static_cast<guchar>(shortcut.key[0])));
  accel += name ? name : shortcut.key;
  return accel;
}

GMenu* render_menu_bar(const menu::MenuBar& bar) {
  GMenu* root = g_menu_new();
  for (const menu::Submenu& submenu : bar.submenus) {
    g_autoptr(GMenu) items = g_menu_new();
    GMenu* section = g_menu_new();
    for (const menu::Entry& entry : submenu.entries) {
      if (std::holds_alternative<menu::Separator>(entry)) {
        g_menu_append_section(items, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
        section = g_menu_new();
        continue;
      }
      const auto& item = std::get<menu::StandardItem>(entry);
      const std::string label = escape_label(item.shown_title());
      g_autoptr(GMenuItem) mi = nullptr;
      if (item.kind == menu::ItemKind::services) {
        g_autoptr(GMenu) empty = g_menu_new();
        mi = submenu_item(label, G_MENU_MODEL(empty), item.enabled);
      } else {
        mi = g_menu_item_new(label.c_str(), std::string(item.action).c_str());
      }
      if (item.shortcut) {
        const std::string accel = accelerator_for(*item.shortcut);
        g_menu_item_set_attribute(mi, "accel", "s", accel.c_str());
      }
      g_menu_append_item(section, mi);
    }
    g_menu_append_section(items, nullptr, G_MENU_MODEL(section));
    g_object_unref(section);
    const std::string title = escape_label(submenu.shown_title());
    g_autoptr(GMenuItem) top = submenu_item(title, G_MENU_MODEL(items), submenu.enabled);
    g_menu_append_item(root, top);
  }
  return root;
}

StepResult install_app_actions(Application& app, const menu::MenuBar& bar) {
  if (StepResult error = undefined_menu_action(bar)) return error;
  add_actions(G_ACTION_MAP(app.gtk()), "app.", kAppActions, G_N_ELEMENTS(kAppActions), &app, bar);
  g_simple_action_set_enabled(
      G_SIMPLE_ACTION(g_action_map_lookup_action(G_ACTION_MAP(app.gtk()), "unavailable")), FALSE);

  std::map<std::string, std::string> accels;  // Close Window appears twice
  for (const menu::Submenu& submenu : bar.submenus)
    for (const menu::Entry& entry : submenu.entries)
      if (const auto* item = std::get_if<menu::StandardItem>(&entry);
          item && item->shortcut && !item->action.empty())
        accels[std::string(item->action)] = accelerator_for(*item->shortcut);
  for (const auto& [action, accel] : accels) {
    const char* list[] = {accel.c_str(), nullptr};
    gtk_application_set_accels_for_action(app.gtk(), action.c_str(), list);
  }
  return std::nullopt;
}

void install_window_actions(GtkApplicationWindow* window, WebKitWebView* view,
                            const menu::MenuBar& bar) {
  add_actions(G_ACTION_MAP(window), "win.", kWindowActions, G_N_ELEMENTS(kWindowActions), view,
              bar);
  g_object_set_data(G_OBJECT(window), kMenuKey, const_cast<menu::MenuBar*>(&bar));
}

}  // namespace lexivane::shell
