// The GTK application: built once from the application description and the
// context, then it runs the GLib main loop on the main thread. It owns the
// window registry (label → window with its web view) and ends the loop when
// the registry becomes empty.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "config/app_context.hpp"
#include "content/origin_handler.hpp"
#include "shell/gobject_ptr.hpp"
#include "shell/guarded.hpp"
#include "shell/menu_model.hpp"
#include "shell/startup.hpp"

namespace lexivane::shell {

struct WindowEntry {
  std::string label;
  GtkWindow* window = nullptr;    // owned by GTK until destroyed
  WebKitWebView* view = nullptr;  // child of `window`
};

class Application {
 public:
  struct Built {
    std::unique_ptr<Application> app;
    std::string error;
  };
  static Built build(config::AppContext context, const StartupSteps& steps);

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // Runs the loop until the registry empties or Quit; then delivers `exit`.
  void run();
  void quit();

  GtkApplication* gtk() const { return app_.get(); }
  const config::AppContext& context() const { return context_; }
  WebKitWebContext* web_context() const { return web_context_; }
  const menu::MenuBar& menu_model() const { return menu_model_; }
  GtkWindow* window(std::string_view label) const;
  WebKitWebView* web_view(std::string_view label) const;
  const std::map<std::string, WindowEntry, std::less<>>& windows() const { return registry_; }

  // Called from the window and web-view callbacks.
  void emit(const AppEvent& event);
  void page_loaded(std::string_view label);
  void window_destroyed(std::string_view label);

 private:
  Application(config::AppContext context, const StartupSteps& steps);
  void on_startup();
  void on_activate();
  StepResult open_window(const config::WindowSpec& spec);

  config::AppContext context_;
  StartupSteps steps_;
  GObjectPtr<GtkApplication> app_;
  GObjectPtr<GMenu> menu_bar_;
  menu::MenuBar menu_model_;
  WebKitWebContext* web_context_ = nullptr;  // the default context, not owned
  std::map<std::string, WindowEntry, std::less<>> registry_;
  bool launched_ = false;
  bool ending_ = false;
};

}  // namespace lexivane::shell
