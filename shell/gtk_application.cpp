// The application on GTK 3: build (display, application object, default
// menu, actions), the loop, the window registry and the two normal ends.
#include "shell/gtk_application.hpp"

#include <utility>

#include "shell/gtk_menu.hpp"
#include "shell/gtk_window.hpp"
#include "shell/webkit_view.hpp"

namespace lexivane::shell {

Application::Application(config::AppContext context, const StartupSteps& steps)
    : context_(std::move(context)), steps_(steps) {}

Application::~Application() = default;

Application::Built Application::build(config::AppContext context, const StartupSteps& steps) {
  if (steps.build_fault)
    if (StepResult error = steps.build_fault()) return {nullptr, *error};
  // Both parts of the window class (WM_CLASS on X11; the app id on Wayland)
  // are the application id, which also names the desktop entry, so that the
  // desktop matches the window to its launcher. The program name must be set
  // before GDK starts; the class after, or GDK derives it again.
  g_set_prgname(context.shell_config.app_id.c_str());
  // GtkApplication would exit(1) on its own when the display cannot be opened.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return {nullptr,
            std::string("cannot open display") + (display ? std::string(": ") + display : "")};
  }
  gdk_set_program_class(context.shell_config.app_id.c_str());

  std::unique_ptr<Application> app(new Application(std::move(context), steps));
  g_set_application_name(app->context_.package_identity.name.c_str());
  // The WindowIcon is the default icon: windows without their own get a copy,
  // and the About dialog shows it.
  g_autoptr(GdkPixbuf) icon = icon_pixbuf(app->context_.window_icon);
  gtk_window_set_default_icon(icon);
  // No application id (the toolkit id is not registered) and no uniqueness:
  // two processes each open their own window.
  app->app_.reset(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));

  if (steps.description.menu) {
    app->menu_model_ = *steps.description.menu;
  } else {
    const char* platform_name = g_get_application_name();
    app->menu_model_ = menu::build_default_menu(app->context_.package_identity.name,
                                                platform_name ? platform_name : "");
  }
  app->menu_bar_.reset(render_menu_bar(app->menu_model_));
  if (StepResult error = install_app_actions(*app, app->menu_model_)) return {nullptr, *error};
  // GTK keeps no window-list or help menu of the application: the Window and
  // Help submenus stay ordinary submenus.

  app->web_context_ = webkit_web_context_get_default();
  prepare_web_context(*app, app->web_context_, steps.window_options.automation);

  if (steps.loop_fault) {
    // Ends g_application_run before it registers, with this status.
    g_signal_connect(app->app_.get(), "handle-local-options",
                     G_CALLBACK(+[](GApplication*, GVariantDict*, gpointer self) -> gint {
                       return static_cast<Application*>(self)->steps_.loop_fault();
                     }),
                     app.get());
  }
  g_signal_connect(app->app_.get(), "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                     guarded([&] { static_cast<Application*>(self)->on_activate(); });
                   }),
                   app.get());
  return {std::move(app), {}};
}

void Application::run() {
  // A loop that cannot register or run returns a status of its own; that is a
  // failure of the loop, never a normal end.
  const int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
  if (status != 0) fatal("error in the event loop: it ended with status " + std::to_string(status));
  ending_ = true;
  emit(AppEvent{EventKind::exit, {}, {}});
}

void Application::quit() {
  ending_ = true;
  g_application_quit(G_APPLICATION(app_.get()));
}

void Application::on_activate() {
  if (launched_) return;
  launched_ = true;
  for (const config::WindowSpec& spec : context_.shell_config.windows) {
    if (!spec.open_at_start) continue;
    if (StepResult error = open_window(spec)) fatal("Failed to setup app: " + *error);
  }
  if (StepResult error = steps_.description.setup_hook(*this))
    fatal("Failed to setup app: " + *error);
  emit(AppEvent{EventKind::launch_complete, {}, {}});
}

StepResult Application::open_window(const config::WindowSpec& spec) {
  if (steps_.window_fault)
    if (StepResult error = steps_.window_fault(spec.label)) return error;
  WindowEntry entry;
  if (StepResult error =
          create_window(*this, spec, steps_.window_options, G_MENU_MODEL(menu_bar_.get()), entry))
    return error;
  registry_.insert_or_assign(spec.label, entry);
  return std::nullopt;
}

GtkWindow* Application::window(std::string_view label) const {
  const auto it = registry_.find(label);
  return it == registry_.end() ? nullptr : it->second.window;
}

WebKitWebView* Application::web_view(std::string_view label) const {
  const auto it = registry_.find(label);
  return it == registry_.end() ? nullptr : it->second.view;
}

void Application::emit(const AppEvent& event) {
  guarded([&] { steps_.on_event(*this, event); });
}

void Application::page_loaded(std::string_view label) {
  if (steps_.on_page_loaded) guarded([&] { steps_.on_page_loaded(*this, label); });
}

void Application::window_destroyed(std::string_view label) {
  const auto it = registry_.find(label);
  if (it == registry_.end()) return;
  const std::string name = it->first;
  registry_.erase(it);
  emit(AppEvent{EventKind::window_destroyed, name, {}});
  if (registry_.empty() && !ending_) {
    emit(AppEvent{EventKind::exit_requested, {}, {}});  // nothing prevents the exit
    quit();
  }
}

}  // namespace lexivane::shell
