// Assembly of the AppContext from the compiled-in values.
#include "config/app_context.hpp"

#include <glib.h>

#include <memory>

namespace lexivane::config {
namespace {

constexpr std::string_view kDisplayName = "Lexivane";
// Defined once in the top-level CMakeLists.txt, which also names the desktop
// entry, the metainfo and the icon after it.
constexpr std::string_view kAppId = LEXIVANE_APP_ID;

// Puts a rejected text in quotes, so that an empty one still shows in the error message as "".
std::string quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

WindowSpec main_window_spec() {
  WindowSpec spec;
  // The grants are tied to this label through the window pattern. If the two stop matching, every
  // command from this window's page is refused.
  spec.label = "main";
  spec.open_at_start = true;
  spec.start_page = "index.html";
  spec.native_file_drop = true;
  spec.center_on_screen = false;
  spec.width = 1000.0;
  spec.height = 900.0;
  spec.can_resize = true;
  spec.can_maximize = true;
  spec.can_minimize = true;
  spec.can_close = true;
  spec.title = kDisplayName;
  spec.take_focus = true;
  spec.start_visible = true;
  spec.system_frame = true;
  spec.title_bar = TitleBarStyle::standard;
  spec.drop_shadow = true;
  spec.zoom_keys = false;
  spec.engine_extensions = false;
  return spec;
}

// Parses an absolute URL and gives it back in GLib's normalised spelling.
std::string parse_url(std::string_view text) {
  // GLib needs a zero-terminated string, which a string_view does not promise.
  const std::string copy(text);
  GError* error = nullptr;
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(copy.c_str(), G_URI_FLAGS_NONE, &error), &g_uri_unref);
  if (!uri) {
    // The message is copied before the GError that owns it is freed.
    std::string reason = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw ConfigError("development server address " + quoted(text) + " is not a URL: " + reason);
  }
  std::unique_ptr<char, decltype(&g_free)> normalised(g_uri_to_string(uri.get()), &g_free);
  // The return value is a std::string copy, made before the deleter frees GLib's buffer.
  return normalised.get();
}

}  // namespace

// Fills a local context step by step and returns it only when all three parses have passed. A
// throw discards the half-filled context, so no caller sees one. The address is parsed first, then
// the version, then the window pattern, and the first failure is the one reported.
AppContext build_app_context(const ParsedTexts& texts) {
  AppContext context;
  ShellConfig& config = context.shell_config;

  config.display_name = kDisplayName;
  // Stored as raw text here and parsed further down; with "1.0" the later throw drops this value
  // too.
  config.version = texts.version;
  config.app_id = kAppId;

  config.windows.push_back(main_window_spec());

  config.build_sources.dev_server = parse_url(texts.dev_server);
  config.build_sources.web_root = "../out";

  config.packaging.icon_files = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                 "icons/icon.icns", "icons/icon.ico"};
  config.packaging.license = "path/to/license/file";

  // Only the address is kept; the context does not own the table.
  context.asset_table = &content::embedded_asset_table();

  auto version = parse_semantic_version(texts.version);
  if (!version) {
    throw ConfigError("version " + quoted(texts.version) +
                      " is not a semantic version (major.minor.patch[-pre-release][+build])");
  }
  context.package_identity = {std::string(kDisplayName), std::move(*version), "you",
                              "An offline English–Karen dictionary", "app"};

  context.window_icon = draw_window_icon();

  context.permissions = permission_catalogue();
  const auto pattern = GlobPattern::compile(texts.window_pattern);
  if (!pattern) {
    throw ConfigError(
        "window pattern " + quoted(texts.window_pattern) +
        " is not a glob pattern ('*' and '?' wildcards over a non-empty UTF-8 label)");
  }
  // Dereferenced only after the check above; every grant gets its own copy of the compiled
  // pattern.
  context.command_grants = make_command_grants(*pattern);
  return context;
}

AppContext build_app_context() { return build_app_context(ParsedTexts{}); }

bool is_command_allowed(const AppContext& context, std::string_view command,
                        std::string_view window_label, CommandOrigin origin) {
  // The first argument is a grant list, not a context, so this picks the overload in
  // command_grants.cpp and does not call itself.
  return is_command_allowed(context.command_grants, command, window_label, origin);
}

}  // namespace lexivane::config
