/*
 * Finds a desktop entry by its id and starts it through GIO, turning either failure into a message
 * that begins with the id.
 */
#include "search/desktop_launch.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace lexivane::search {

std::string launch_desktop_entry(const std::string& desktop_id) {
  g_autoptr(GDesktopAppInfo) app = g_desktop_app_info_new(desktop_id.c_str());
  if (app == nullptr) return desktop_id + ": no such desktop entry in the XDG data directories";
  g_autoptr(GAppLaunchContext) context = g_app_launch_context_new();
  g_autoptr(GError) error = nullptr;
  // The null argument is the file list: the application starts with nothing to open.
  if (!g_app_info_launch(G_APP_INFO(app), nullptr, context, &error)) {
    return desktop_id + ": " + error->message;
  }
  return {};
}

}  // namespace lexivane::search
