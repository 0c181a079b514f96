// The application's default menu bar as plain data: submenus, entries, stored
// titles, shortcuts and actions, plus the two rules that turn stored titles
// into shown ones (mnemonic markers, the application-name prefix). Nothing
// here knows GTK; gtk_menu.cpp renders this data once on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lexivane::shell::menu {

// Modifiers an item's definition may name. Only the first four reach the
// platform (see ModifierMask); Meta has no flag and is dropped.
enum class Modifier : std::uint8_t { command, shift, option, control, meta };

// The mask handed to the platform: one flag each for Command, Shift, Option
// and Control.
struct ModifierMask {
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;
  friend bool operator==(const ModifierMask&, const ModifierMask&) = default;
};

ModifierMask to_mask(const std::vector<Modifier>& modifiers);

struct Shortcut {
  // A lower-case letter or a sign ("c", "?"), as the platform takes it, or the
  // name of a key that types nothing ("F11").
  std::string key;
  std::vector<Modifier> modifiers;
  ModifierMask mask() const { return to_mask(modifiers); }
};

enum class ItemKind : std::uint8_t {
  about,
  services,
  hide,
  hide_others,
  quit,
  close_window,
  undo,
  redo,
  cut,
  copy,
  paste,
  select_all,
  toggle_full_screen,
  minimize,
  zoom,
  keyboard_shortcuts,
};

struct StandardItem {
  ItemKind kind;
  std::string stored_title;
  bool enabled = true;
  std::optional<Shortcut> shortcut;
  // The action the renderer binds, "app.*" or "win.*"; none for Services,
  // which opens a submenu instead.
  std::string_view action;
  std::string shown_title() const;
};

struct Separator {
  friend bool operator==(const Separator&, const Separator&) = default;
};

using Entry = std::variant<Separator, StandardItem>;

struct Submenu {
  std::string title;
  bool enabled = true;  // a disabled submenu disables its items' actions too
  std::vector<Entry> entries;
  std::string shown_title() const;
};

struct MenuBar {
  std::vector<Submenu> submenus;
};

// "&&" shows as "&", every other "&" is dropped; nothing is underlined.
std::string apply_mnemonic_rule(std::string_view title);

// "About " / "Hide " / "Quit " + name, trimmed: an empty name gives the bare verb.
std::string name_title(std::string_view prefix, std::string_view app_name);

// The default bar: the application submenu titled `package_name`, then File,
// Edit, View, Window and Help (Keyboard Shortcuts, as GNOME applications offer there). `app_name`
// is the name the platform reports for the running application (may be empty).
MenuBar build_default_menu(std::string_view package_name, std::string_view app_name);

}  // namespace lexivane::shell::menu
