// What `run` does, step by step, as replaceable parts: the real program passes
// the defaults; test executables built from app_lib replace single steps to
// inject failures or observe the running application. The shipped program has
// no way to reach this (no flag, no environment variable).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "shell/menu_model.hpp"
#include "shell/startup_thread.hpp"

namespace lexivane::shell {

class Application;

enum class EventKind {
  launch_complete,
  close_requested,   // window
  window_destroyed,  // window
  drag_enter,        // window: files dragged over it
  drag_over,
  drag_drop,  // with the dropped files' paths
  drag_leave,
  exit_requested,  // the window registry became empty
  exit,            // the loop has ended
};

struct AppEvent {
  EventKind kind;
  std::string window_label;        // window events only
  std::vector<std::string> paths;  // drag_drop only
};

// An error text, or nothing for success.
using StepResult = std::optional<std::string>;
using SetupHook = std::function<StepResult(Application&)>;
using EventCallback = std::function<void(Application&, const AppEvent&)>;

// Options of the windows the shell creates.
struct WindowOptions {
  // Lets WebDriver drive the web view; only the automation test build sets it.
  bool automation = false;
  // Loads the page from the development server (with its reload keys and a
  // page saying how to start it when it is not running); development builds only.
  bool dev_server = false;
  // Keeps the engine's composited renderer instead of the shipped
  // non-composited one; only the benchmark compares the two.
  bool composited = false;
};

// What the program hands to the shell besides the context: the menu (none
// means the shell's default menu) and the step run once the start-up windows
// exist. The program's hook does nothing.
struct AppDescription {
  std::optional<menu::MenuBar> menu;
  SetupHook setup_hook = [](Application&) -> StepResult { return std::nullopt; };
};

struct StartupSteps {
  ThreadCreate create_thread = &pthread_create;
  std::function<config::AppContext()> build_context = [] { return config::build_app_context(); };
  AppDescription description;
  EventCallback on_event = [](Application&, const AppEvent&) {};
  WindowOptions window_options;

  // Test seams: an error returned here fails the application build, or the
  // creation of the window with the given label, as a real failure would.
  std::function<StepResult()> build_fault;
  std::function<StepResult(std::string_view label)> window_fault;
  // Test seam: the event loop fails before it runs and returns this status.
  std::function<int()> loop_fault;
  // Test observer: the window's page finished loading.
  std::function<void(Application&, std::string_view label)> on_page_loaded;
};

// `run` with the given steps.
void run_with(const StartupSteps& steps);

}  // namespace lexivane::shell
