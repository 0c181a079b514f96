// The default menu bar as data and the title rules applied to it.
#include "shell/menu_model.hpp"

#include <utility>

namespace lexivane::shell::menu {

ModifierMask to_mask(const std::vector<Modifier>& modifiers) {
  ModifierMask mask;
  for (Modifier m : modifiers) {
    switch (m) {
      case Modifier::command:
        mask.command = true;
        break;
      case Modifier::shift:
        mask.shift = true;
        break;
      case Modifier::option:
        mask.option = true;
        break;
      case Modifier::control:
        mask.control = true;
        break;
      case Modifier::meta:
        break;  // no flag for it
    }
  }
  return mask;
}

namespace {

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// The three replacements in their order: "&&" is parked as "[~~]" so that
// dropping the single "&" marks leaves it, then it becomes one "&".
std::string apply_mnemonic_rule(std::string_view title) {
  std::string out = replace_all(std::string(title), "&&", "[~~]");
  std::erase(out, '&');
  return replace_all(std::move(out), "[~~]", "&");
}

std::string name_title(std::string_view prefix, std::string_view app_name) {
  std::string whole = std::string(prefix) + std::string(app_name);
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = whole.find_first_not_of(space);
  if (first == std::string::npos) return {};
  const auto last = whole.find_last_not_of(space);
  return whole.substr(first, last - first + 1);
}

std::string StandardItem::shown_title() const { return apply_mnemonic_rule(stored_title); }
std::string Submenu::shown_title() const { return apply_mnemonic_rule(title); }

namespace {

using enum Modifier;

StandardItem item(ItemKind kind, std::string title, std::string_view action,
                  std::optional<Shortcut> shortcut = std::nullopt) {
  return StandardItem{kind, std::move(title), true, std::move(shortcut), action};
}

Shortcut keys(std::string key, std::vector<Modifier> modifiers) {
  return Shortcut{std::move(key), std::move(modifiers)};
}

StandardItem close_window() {
  return item(ItemKind::close_window, "C&lose Window", "win.close", keys("w", {command}));
}

// Shown but disabled: an application cannot hide the others on Linux. Every
// other item and submenu is enabled.
StandardItem hide_others() {
  StandardItem hide =
      item(ItemKind::hide_others, "Hide Others", "app.hide-others", keys("h", {command, option}));
  hide.enabled = false;
  return hide;
}

}  // namespace

MenuBar build_default_menu(std::string_view package_name, std::string_view app_name) {
  MenuBar bar;
  bar.submenus.push_back(Submenu{
      std::string(package_name),
      true,
      {item(ItemKind::about, name_title("About ", app_name), "app.about"), Separator{},
       item(ItemKind::services, "Services", ""), Separator{},
       item(ItemKind::hide, name_title("Hide ", app_name), "app.hide", keys("h", {command})),
       hide_others(), Separator{},
       item(ItemKind::quit, name_title("Quit ", app_name), "app.quit", keys("q", {command}))}});
  bar.submenus.push_back(Submenu{"File", true, {close_window()}});
  bar.submenus.push_back(
      Submenu{"Edit",
              true,
              {item(ItemKind::undo, "Undo", "win.undo", keys("z", {command})),
               item(ItemKind::redo, "Redo", "win.redo", keys("z", {command, shift})), Separator{},
               item(ItemKind::cut, "Cu&t", "win.cut", keys("x", {command})),
               item(ItemKind::copy, "&Copy", "win.copy", keys("c", {command})),
               item(ItemKind::paste, "&Paste", "win.paste", keys("v", {command})),
               item(ItemKind::select_all, "Select &All", "win.select-all", keys("a", {command}))}});
  // F11, GNOME's key for full screen. The definition's Control+Meta+F comes
  // from a platform where Control and Command are two keys; here both are
  // Ctrl, and Ctrl+F is find: the page takes it to its search field.
  bar.submenus.push_back(Submenu{"View",
                                 true,
                                 {item(ItemKind::toggle_full_screen, "Toggle Full Screen",
                                       "win.toggle-full-screen", keys("F11", {}))}});
  bar.submenus.push_back(
      Submenu{"Window",
              true,
              {item(ItemKind::minimize, "&Minimize", "win.minimize", keys("m", {command})),
               item(ItemKind::zoom, "Zoom", "win.zoom"), Separator{}, close_window()}});
  // Linux has no system help menu to fill Help, and an empty menu looks broken.
  bar.submenus.push_back(Submenu{"Help",
                                 true,
                                 {item(ItemKind::keyboard_shortcuts, "Keyboard Shortcuts",
                                       "win.keyboard-shortcuts", keys("?", {command}))}});
  return bar;
}

}  // namespace lexivane::shell::menu
