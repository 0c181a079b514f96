// lexivane_probe: the real program (the same start-up steps, shell and asset
// table as `lexivane`) with an observer for the performance report: it prints
// the rendering mode of its web view and the wall-clock time of the first
// load-finished, injects the page marks script and answers the harness's
// commands on standard input (bench/startup/page_driver.hpp). Never installed.
//
//   lexivane_probe MARKS_SCRIPT
#include <cstdio>
#include <string>

#include "bench/startup/page_driver.hpp"
#include "shell/gtk_application.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lexivane_probe MARKS_SCRIPT\n");
    return 2;
  }
  static const std::string marks = argv[1];
  using namespace lexivane;
  shell::StartupSteps steps;
  // The window's page load has been started when the hook runs, but its
  // document is not yet made: the marks script still comes first.
  steps.description.setup_hook = [](shell::Application& app) -> shell::StepResult {
    WebKitWebView* view = app.web_view("main");
    if (!view) return "no window main";
    bench::say("mode " + bench::mode_name(webkit_settings_get_hardware_acceleration_policy(
                             webkit_web_view_get_settings(view))));
    bench::attach_marks(view, marks);
    bench::listen_for_commands(view, [&app] { app.quit(); });
    return std::nullopt;
  };
  steps.on_page_loaded = [](shell::Application&, std::string_view) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    bench::say("loaded " + std::to_string(bench::epoch_ms()));
  };
  shell::run_with(steps);
  return 0;
}
