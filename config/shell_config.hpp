// The compiled-in configuration record and the records it is made of: the
// window settings, the page's security settings, the build sources and the
// packaging settings. Fields keep the order in which the shell reads them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/command_grants.hpp"

namespace lexivane::config {

enum class Appearance { light, dark };
enum class TitleBarStyle { standard, transparent, overlay };

// Sizes and positions in logical pixels; an unset optional leaves the choice to
// the platform.
struct WindowSpec {
  std::string label;
  bool open_at_start = true;
  std::string start_page;  // path of the app's own content, resolved against the app origin
  std::optional<std::string> user_agent;
  bool native_file_drop = true;
  bool center_on_screen = false;
  std::optional<double> x;
  std::optional<double> y;
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  bool can_resize = true;
  bool can_maximize = true;
  bool can_minimize = true;
  bool can_close = true;
  std::string title;
  bool start_fullscreen = false;
  bool take_focus = true;
  bool transparent_background = false;
  bool start_maximized = false;
  bool start_visible = true;
  bool system_frame = true;
  bool keep_below = false;
  bool keep_above = false;
  bool on_all_workspaces = false;
  bool capture_protected = false;
  bool hide_from_taskbar = false;
  std::optional<Appearance> appearance;
  TitleBarStyle title_bar = TitleBarStyle::standard;
  bool hide_title_text = false;
  bool click_through_activation = false;
  std::optional<std::string> tab_group;
  std::optional<std::string> engine_arguments;
  bool drop_shadow = true;
  std::optional<std::vector<std::string>> backdrop_effects;
  bool private_browsing = false;
  std::optional<std::string> parent_window;  // label of the owner window
  std::optional<std::string> proxy;          // proxy address
  bool zoom_keys = false;
  bool engine_extensions = false;
};

enum class MessagePath { direct, isolated };

struct LocalFileScheme {
  bool enabled = false;
  std::vector<std::filesystem::path> allowed_paths;
};

struct PageSecurity {
  std::optional<std::string> content_policy;
  std::optional<std::string> dev_content_policy;
  bool freeze_object_prototype = false;
  bool keep_served_policy_untouched = false;
  LocalFileScheme local_file_scheme;
  MessagePath message_path = MessagePath::direct;
  std::vector<CommandGrant> extra_grants;
};

// Used while building the program and by development builds only.
struct BuildSources {
  std::optional<std::string> build_runner;
  std::string dev_server;  // absolute URL, checked and normalised when the context is built
  std::filesystem::path web_root;
  std::optional<std::string> before_dev;
  std::optional<std::string> before_build;
  std::optional<std::string> before_package;
  std::optional<std::vector<std::string>> build_features;
};

// Used when the program is packaged for installation only.
struct PackagingSettings {
  std::vector<std::filesystem::path> icon_files;
  std::optional<std::string> license;
  std::optional<std::string> publisher;
  std::optional<std::string> homepage;
  std::optional<std::string> copyright;
  std::optional<std::string> category;
  std::optional<std::string> short_description;
  std::optional<std::string> long_description;
  std::vector<std::filesystem::path> resources;
  std::vector<std::string> file_associations;
  std::vector<std::filesystem::path> external_binaries;
};

struct TrayIconSettings {
  std::string id;
  std::filesystem::path icon_path;
  std::optional<std::string> tooltip;
};

struct ShellConfig {
  std::string display_name;
  std::string version;
  std::string app_id;
  std::vector<WindowSpec> windows;
  PageSecurity page_security;
  std::optional<TrayIconSettings> tray_icon;
  bool private_platform_api = false;
  bool inject_global_api = false;
  bool toolkit_app_id = false;
  BuildSources build_sources;
  PackagingSettings packaging;
  std::map<std::string, std::string> extension_settings;  // values are JSON texts
};

}  // namespace lexivane::config
