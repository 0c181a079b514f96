// The permission catalogue as constant data, and the grant list built from it.
#include "config/command_grants.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace lexivane::config {
namespace {

using namespace std::string_view_literals;

// Names stand here without their facility, which make_command_grants adds from the catalogue
// entry. Their order is free, as the finished grant list is sorted. The arrays need static
// storage, because the catalogue and the grants only hold views into them.
constexpr std::array kAppCommands = {"name"sv, "version"sv, "shell_version"sv};

constexpr std::array kEventCommands = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};

constexpr std::array kImageCommands = {"from_rgba"sv, "from_bytes"sv, "from_path"sv, "rgba"sv,
                                       "size"sv};

constexpr std::array kMenuCommands = {"new"sv,
                                      "default"sv,
                                      "append"sv,
                                      "prepend"sv,
                                      "insert"sv,
                                      "remove"sv,
                                      "remove_at"sv,
                                      "get"sv,
                                      "items"sv,
                                      "popup"sv,
                                      "text"sv,
                                      "set_text"sv,
                                      "is_enabled"sv,
                                      "set_enabled"sv,
                                      "is_checked"sv,
                                      "set_checked"sv,
                                      "set_icon"sv,
                                      "set_accelerator"sv,
                                      "set_as_app_menu"sv,
                                      "set_as_window_menu"sv,
                                      "set_as_help_menu"sv,
                                      "set_as_windows_menu"sv};

constexpr std::array kPathCommands = {
    "resolve_directory"sv, "resolve"sv, "normalize"sv, "join"sv,
    "dirname"sv,           "extname"sv, "basename"sv,  "is_absolute"sv};

// Becomes "resources:close", which is a different key from "window:close"; the latter is granted
// nowhere.
constexpr std::array kResourceCommands = {"close"sv};

constexpr std::array kTrayCommands = {"new"sv,
                                      "get_by_id"sv,
                                      "remove_by_id"sv,
                                      "set_icon"sv,
                                      "set_icon_as_template"sv,
                                      "set_menu"sv,
                                      "set_show_menu_on_left_click"sv,
                                      "set_temp_dir_path"sv,
                                      "set_title"sv,
                                      "set_tooltip"sv,
                                      "set_visible"sv};

// "all" and "size" also occur under other facilities. That is no clash, since a key is compared by
// facility first and then by name.
constexpr std::array kWebviewCommands = {"all"sv, "position"sv, "size"sv, "toggle_devtools"sv};

// Reads only, apart from the maximize toggle: nothing moves, resizes, hides or
// closes the window.
constexpr std::array kWindowCommands = {"all"sv,
                                        "available_monitors"sv,
                                        "current_monitor"sv,
                                        "primary_monitor"sv,
                                        "monitor_from_point"sv,
                                        "cursor_position"sv,
                                        "inner_position"sv,
                                        "outer_position"sv,
                                        "inner_size"sv,
                                        "outer_size"sv,
                                        "scale_factor"sv,
                                        "theme"sv,
                                        "title"sv,
                                        "is_closable"sv,
                                        "is_decorated"sv,
                                        "is_enabled"sv,
                                        "is_focused"sv,
                                        "is_fullscreen"sv,
                                        "is_maximizable"sv,
                                        "is_maximized"sv,
                                        "is_minimizable"sv,
                                        "is_minimized"sv,
                                        "is_resizable"sv,
                                        "is_visible"sv,
                                        "toggle_maximize"sv};

constexpr std::array kLogCommands = {"log"sv};

// The identifier is only used to look a set up in kGrantedSets, while the facility becomes the
// first half of every command key, so a set's two texts have to agree. The size is written out: an
// entry too many does not compile, but one too few would leave an empty set at the end. The
// logging entry stays last because the test reads it with back().
constexpr std::array<PermissionSet, 10> kCatalogue = {{
    {"app:default", "Reads the application's name and version and the window shell's version.",
     "app", kAppCommands},
    {"event:default", "Emits events, to all listeners or to a named target, and listens for them.",
     "event", kEventCommands},
    {"image:default",
     "Makes images from pixels, encoded bytes or files and reads their pixels and size.", "image",
     kImageCommands},
    {"menu:default", "Makes, edits and installs menus and reads and changes their items.", "menu",
     kMenuCommands},
    {"path:default", "Resolves base directories and works on path texts.", "path", kPathCommands},
    {"resources:default", "Closes resource handles.", "resources", kResourceCommands},
    {"tray:default", "Makes, finds, removes and changes status-area icons.", "tray", kTrayCommands},
    {"webview:default",
     "Lists web views, reads their position and size and toggles developer tools.", "webview",
     kWebviewCommands},
    {"window:default", "Reads the window's and the monitors' state and toggles maximize.", "window",
     kWindowCommands},
    {"log:default", "Writes a message to the application's log.", "log", kLogCommands},
}};

// Adding an identifier here grants every command of that set. One that matches no catalogue entry
// grants nothing and raises no error, so a spelling mistake shows only as missing grants, which
// the test's count of 83 would catch.
constexpr std::array kGrantedSets = {"app:default"sv,  "event:default"sv,   "image:default"sv,
                                     "menu:default"sv, "path:default"sv,    "resources:default"sv,
                                     "tray:default"sv, "webview:default"sv, "window:default"sv};

}  // namespace

// The reverse of parse: "window" and "title" give "window:title".
std::string CommandKey::to_string() const {
  std::string text(facility);
  text += ':';
  text += name;
  return text;
}

std::optional<CommandKey> CommandKey::parse(std::string_view command) {
  const auto colon = command.find(':');
  // Refuses a text with no colon ("title"), with nothing before it (":title") or with nothing
  // after it ("window:", where the colon is at 6 and the size is 7). An empty text has no colon
  // and is refused too.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == command.size()) {
    return std::nullopt;
  }
  // Both halves are views into the caller's text, so the key must not outlive it. Further colons
  // stay in the name: "a:b:c" gives "a" and "b:c".
  return CommandKey{command.substr(0, colon), command.substr(colon + 1)};
}

std::span<const PermissionSet> permission_catalogue() noexcept { return kCatalogue; }

std::span<const std::string_view> granted_permission_sets() noexcept { return kGrantedSets; }

// Walks the catalogue, keeps the sets named in kGrantedSets and turns each of their commands into
// one grant. The keys view the constant arrays above, so the list stays valid for the whole run;
// the pattern is copied, so the caller's may go away.
std::vector<CommandGrant> make_command_grants(const GlobPattern& window_pattern) {
  std::vector<CommandGrant> grants;
  for (const auto& set : kCatalogue) {
    if (std::find(kGrantedSets.begin(), kGrantedSets.end(), set.identifier) == kGrantedSets.end()) {
      continue;
    }
    for (const auto name : set.commands) {
      grants.push_back({CommandKey{set.facility, name},
                        {window_pattern},
                        {},
                        CommandOrigin::local,
                        std::nullopt});
    }
  }
  // The arrays are not in alphabetical order ("version" comes before "shell_version"), and
  // is_command_allowed finds its grant by binary search, which needs ascending keys.
  std::sort(grants.begin(), grants.end(),
            [](const CommandGrant& a, const CommandGrant& b) { return a.command < b.command; });
  // Equal keys are neighbours after the sort, so comparing neighbours finds every duplicate. The
  // lookup reads only the first of equal keys, so a second grant for a command would have no
  // effect. Builds with NDEBUG leave this check out.
  assert(std::adjacent_find(grants.begin(), grants.end(), [](const auto& a, const auto& b) {
           return a.command == b.command;
         }) == grants.end());
  return grants;
}

// Refuses unless every step passes: the text parses, a grant has exactly that key, the origin is
// equal and a window pattern matches. The list must be sorted as make_command_grants leaves it; in
// another order a granted command could be missed.
bool is_command_allowed(std::span<const CommandGrant> grants, std::string_view command,
                        std::string_view window_label, CommandOrigin origin) {
  const auto key = CommandKey::parse(command);
  if (!key) return false;
  // Gives the first grant whose key is not less than the wanted one, which need not be equal. For
  // "window:set_title" that is "window:theme", and for a key after the last grant it is end().
  const auto it = std::lower_bound(
      grants.begin(), grants.end(), *key,
      [](const CommandGrant& grant, const CommandKey& k) { return grant.command < k; });
  // The end check has to come first, since end() must not be dereferenced.
  if (it == grants.end() || it->command != *key) return false;
  // Compared for equality, so a local grant does not cover a remote caller, nor a remote grant a
  // local one.
  if (it->origin != origin) return false;
  // One matching pattern is enough; with an empty pattern list any_of is false and the command is
  // refused.
  return std::any_of(it->windows.begin(), it->windows.end(),
                     [&](const GlobPattern& p) { return p.matches(window_label); });
}

}  // namespace lexivane::config
