// Web views on WebKitGTK. Files dragged in from outside are taken by the shell
// (shell/file_drop.cpp), and so are the mouse's back and forward buttons
// (shell/history_buttons.cpp). Keyboard zoom stays off: WebKitGTK binds no
// zoom keys of its own and the shell adds none.
#include "shell/webkit_view.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "config/page_security.hpp"
#include "shell/dev_server_page.hpp"
#include "shell/file_drop.hpp"
#include "shell/gtk_application.hpp"
#include "shell/history_buttons.hpp"
#include "shell/page_process.hpp"
#include "shell/reload_keys.hpp"
#include "shell/webkit_scheme.hpp"
#include "shell/window_settings.hpp"

namespace lexivane::shell {

namespace {

struct ViewLink {
  Application* app;
  std::string label;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const auto* link = static_cast<const ViewLink*>(data);
  link->app->page_loaded(link->label);
}

// WebDriver asks for a browsing context: hand it the window's view.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  return app->windows().empty() ? nullptr : app->windows().begin()->second.view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<Application*>(data);
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context().package_identity.name.c_str());
  const auto& v = app->context().package_identity.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major),
                                      static_cast<guint64>(v.minor), static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

void on_view_close(WebKitWebView* view, gpointer) {
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

}  // namespace

std::string start_address(const config::AppContext& context, const config::WindowSpec& spec,
                          const WindowOptions& options) {
  if (options.dev_server) return context.shell_config.build_sources.dev_server;
  const std::string origin(content::kAppOrigin);
  if (spec.start_page == "index.html") return origin;
  g_autofree char* resolved =
      g_uri_resolve_relative(origin.c_str(), spec.start_page.c_str(), G_URI_FLAGS_NONE, nullptr);
  return resolved ? std::string(resolved) : origin;
}

void prepare_web_context(Application& app, WebKitWebContext* context, bool automation) {
  register_app_scheme(context);
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &app);
  }
}

GObjectPtr<WebKitWebView> create_web_view(Application& app, const config::WindowSpec& spec,
                                          const WindowOptions& options, const std::string& start) {
  // "is-controlled-by-automation" is construct-only, hence g_object_new. The
  // floating reference is sunk at once, so a throw below releases the view.
  GObjectPtr<WebKitWebView> owned(WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context(), "is-controlled-by-automation",
      options.automation ? TRUE : FALSE, "is-ephemeral", is_ephemeral(spec), nullptr))));
  WebKitWebView* view = owned.get();
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (spec.user_agent) webkit_settings_set_user_agent(settings, spec.user_agent->c_str());
  // Without a GPU (virtual machines, remote desktops, Xvfb) the composited
  // renderer rasterises and composites every frame in software: keystrokes
  // reach the screen several times later and the web process holds ~90 MB
  // more, and areas a closed menu covered wait for the next repaint. The page
  // is text and boxes, which the non-composited renderer paints straight
  // into the window.
  if (!options.composited)
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  apply_view_settings(view, spec);
  bind_origin_handler(view, std::make_unique<content::AppOriginHandler>(config::page_origin_handler(
                                app.context(), start, options.dev_server)));
  if (spec.native_file_drop) take_file_drops(view, app, spec.label);
  hand_history_buttons_to_page(view);

  auto* link = new ViewLink{&app, spec.label};
  g_object_set_data_full(G_OBJECT(view), "lexivane-link", link,
                         [](gpointer p) { delete static_cast<ViewLink*>(p); });
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), link);
  if (options.automation) g_signal_connect(view, "close", G_CALLBACK(on_view_close), nullptr);
  restart_dead_page_process(view, spec.label, start);
  if (options.dev_server) {
    bind_reload_keys(view);
    explain_missing_dev_server(view);
  }
  return owned;
}

}  // namespace lexivane::shell
