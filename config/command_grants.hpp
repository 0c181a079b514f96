// Page command permissions: the window shell's catalogue of command sets per
// facility, the grants the program gives the page of window `main`, and the rule
// that decides whether a page command may run.
#pragma once

#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/glob_pattern.hpp"

namespace lexivane::config {

// Where the calling content was loaded from: the app's own origin or anywhere else.
enum class CommandOrigin { local, remote };

// A command as facility and name, written "window:title".
struct CommandKey {
  std::string_view facility;
  std::string_view name;

  std::string to_string() const;
  // Splits "facility:name" at its first ':'; nothing when either side is empty.
  static std::optional<CommandKey> parse(std::string_view command);

  friend auto operator<=>(const CommandKey&, const CommandKey&) = default;
};

// One entry of the shell's permission catalogue: a facility's default command set.
struct PermissionSet {
  std::string_view identifier;  // "window:default"
  std::string_view description;
  std::string_view facility;  // "window"
  std::span<const std::string_view> commands;
};

struct CommandGrant {
  CommandKey command;
  std::vector<GlobPattern> windows;   // labels of the windows whose pages may call it
  std::vector<GlobPattern> webviews;  // labels of web views; none are named
  CommandOrigin origin = CommandOrigin::local;
  std::optional<std::string> scope;
};

// The catalogue: the nine facilities the program grants, then logging, which it
// neither grants nor registers.
std::span<const PermissionSet> permission_catalogue() noexcept;

// The identifiers of the catalogue sets granted to the window `main`.
std::span<const std::string_view> granted_permission_sets() noexcept;

// One grant per command of the granted sets, in ascending key order, each for
// the given window pattern and local content only.
std::vector<CommandGrant> make_command_grants(const GlobPattern& window_pattern);

// Allowed only if a grant exists for `command`, one of its window patterns
// matches `window_label` and the call comes from the origin the grant names.
bool is_command_allowed(std::span<const CommandGrant> grants, std::string_view command,
                        std::string_view window_label, CommandOrigin origin);

}  // namespace lexivane::config
