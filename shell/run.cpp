// The spine of the program: start-up in its fixed order, the event loop, and
// how the process ends (0 after a normal end, 101 after any fatal failure).
#include "shell/run.hpp"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "shell/fatal.hpp"
#include "shell/gtk_application.hpp"
#include "shell/startup.hpp"

namespace lexivane::shell {

void run() {
  StartupSteps steps;  // the shell's defaults with the program's setup_hook
#ifdef LEXIVANE_DEV_SERVER
  steps.window_options.dev_server = true;
#endif
  run_with(steps);
}

void run_with(const StartupSteps& steps) {
  // The context is built off the main thread on a stack of its own size and
  // moved back whole; the main thread only waits.
  std::optional<config::AppContext> context;
  const int err = run_on_startup_thread(steps.create_thread, [&] {
    try {
      context.emplace(steps.build_context());
    } catch (const std::exception& e) {
      report(std::string("lexivane: fatal error in thread '") + kStartupThreadName +
             "': " + e.what());
    } catch (...) {
      // Anything else thrown must not reach std::terminate either.
      report(std::string("lexivane: fatal error in thread '") + kStartupThreadName +
             "': unknown exception");
    }
  });
  if (err != 0)
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(err));
  if (!context) {
    report("lexivane: the generated application context failed during its creation");
    std::fflush(stderr);
    std::_Exit(kFatalStatus);
  }

  // A throw while building is a failed build like any other, never std::terminate.
  Application::Built built;
  try {
    built = Application::build(std::move(*context), steps);
  } catch (const std::exception& e) {
    built.error = e.what();
  } catch (...) {
    built.error = "unknown exception";
  }
  if (!built.app) fatal("error while running application: " + built.error);
  built.app->run();
}

}  // namespace lexivane::shell
