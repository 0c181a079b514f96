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

void run() { run_with(StartupSteps{}); }

void run_with(const StartupSteps& steps) {
  AppDescription description;  // the shell's defaults
  description.setup_hook = steps.setup_hook;
  description.menu = steps.menu;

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

  auto built = Application::build(std::move(description), std::move(*context), steps);
  if (!built.app) fatal("error while running application: " + built.error);
  built.app->run();
}

}  // namespace lexivane::shell
