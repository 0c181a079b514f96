// Test-only executable built from app_lib: runs the real start-up with one
// step replaced, to show how each fatal failure ends the process, or with an
// observer ("probe") that prints what the windowed tests check.
//   shell_fault_runner thread|context|build|window|setup|loop|probe
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/gtk_application.hpp"
#include "shell/startup.hpp"

namespace {

using namespace lexivane;
using shell::StepResult;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* event_name(shell::EventKind kind) {
  switch (kind) {
    case shell::EventKind::launch_complete: return "launch_complete";
    case shell::EventKind::close_requested: return "close_requested";
    case shell::EventKind::window_destroyed: return "window_destroyed";
    case shell::EventKind::drag_enter: return "drag_enter";
    case shell::EventKind::drag_over: return "drag_over";
    case shell::EventKind::drag_drop: return "drag_drop";
    case shell::EventKind::drag_leave: return "drag_leave";
    case shell::EventKind::exit_requested: return "exit_requested";
    case shell::EventKind::exit: return "exit";
  }
  return "?";
}

// Prints the events, the page load (wall-clock time, for start-up figures),
// the web view's size and, at the end, its zoom level.
shell::StartupSteps probe() {
  shell::StartupSteps steps;
  steps.setup_hook = [](shell::Application& app) -> StepResult {
    say(std::string("setup: window main ") + (app.window("main") ? "found" : "missing"));
    return std::nullopt;
  };
  steps.on_event = [](shell::Application& app, const shell::AppEvent& e) {
    if (e.kind == shell::EventKind::drag_over) return;
    std::string line = std::string("event: ") + event_name(e.kind);
    if (!e.window_label.empty()) line += " " + e.window_label;
    say(line);
    if (e.kind == shell::EventKind::close_requested)
      if (WebKitWebView* view = app.web_view(e.window_label))
        say("zoom: " + std::to_string(webkit_web_view_get_zoom_level(view)));
  };
  steps.on_page_loaded = [](shell::Application& app, std::string_view label) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    WebKitWebView* view = app.web_view(label);
    say("loaded: " + std::string(webkit_web_view_get_uri(view)) + " at " + std::to_string(now.count()));
    say("view: " + std::to_string(gtk_widget_get_allocated_width(GTK_WIDGET(view))) + "x" +
        std::to_string(gtk_widget_get_allocated_height(GTK_WIDGET(view))));
  };
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view which = argc > 1 ? argv[1] : "";
  shell::StartupSteps steps;
  if (which == "thread") {
    steps.create_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; };
  } else if (which == "context") {
    steps.build_context = [] { return config::build_app_context(config::ParsedTexts{.version = "1.0"}); };
  } else if (which == "build") {
    steps.build_fault = []() -> StepResult { return "the default menu could not be created"; };
  } else if (which == "window") {
    steps.window_fault = [](std::string_view label) -> StepResult {
      return "the web view of window '" + std::string(label) + "' could not be created";
    };
  } else if (which == "setup") {
    steps.setup_hook = [](shell::Application&) -> StepResult { return "the setup hook refused"; };
  } else if (which == "loop") {
    steps.on_event = [](shell::Application&, const shell::AppEvent& e) {
      if (e.kind == shell::EventKind::launch_complete) throw std::runtime_error("an event handler failed");
    };
  } else if (which == "probe") {
    steps = probe();
  } else {
    std::fprintf(stderr, "usage: shell_fault_runner thread|context|build|window|setup|loop|probe\n");
    return 2;
  }
  shell::run_with(steps);
  return 0;
}
