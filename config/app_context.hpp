// The AppContext: everything the executable carries about the application,
// assembled once at start-up by build_app_context and only read afterwards.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/command_grants.hpp"
#include "config/semantic_version.hpp"
#include "config/shell_config.hpp"
#include "config/window_icon.hpp"
#include "content/asset_table.hpp"

namespace lexivane::config {

// A fixed text of the configuration did not parse; what() names the text and
// what it should have been.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string build_name;
};

struct AppContext {
  ShellConfig shell_config;
  PackageIdentity package_identity;
  WindowIcon window_icon;
  const content::AssetTable* asset_table = nullptr;  // never null once built
  std::span<const PermissionSet> permissions;
  std::vector<CommandGrant> command_grants;
};

// The three texts that the assembly parses. The program always uses the
// defaults; tests give other values to see a failing parse stop the assembly.
struct ParsedTexts {
  std::string_view version = "1.0.0";
  std::string_view dev_server = "http://127.0.0.1:3000/";
  std::string_view window_pattern = "main";
};

// Throws ConfigError when one of the parses fails.
AppContext build_app_context(const ParsedTexts& texts);
AppContext build_app_context();

// The grant rule applied to the context's grant list.
bool is_command_allowed(const AppContext& context, std::string_view command,
                        std::string_view window_label, CommandOrigin origin);

}  // namespace lexivane::config
