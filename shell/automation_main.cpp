// lexivane_automation: the program with WebDriver automation allowed, for the
// end-to-end tests only (never installed). WebKitWebDriver starts it with
// arguments of its own, which are ignored like the program's.
// LEXIVANE_COMPOSITED=1 keeps the engine's composited renderer.
#include <cstdlib>

#include "shell/startup.hpp"

int main() {
  lexivane::shell::StartupSteps steps;
  steps.window_options.automation = true;
  // The pixel benchmark sets it to compare with the engine's composited renderer.
  const char* composited = std::getenv("LEXIVANE_COMPOSITED");
  steps.window_options.composited = composited && *composited == '1';
  lexivane::shell::run_with(steps);
  return 0;
}
