// lexivane_automation: the program with WebDriver automation allowed, for the
// end-to-end tests only (never installed). WebKitWebDriver starts it with
// arguments of its own, which are ignored like the program's.
#include "shell/startup.hpp"

int main() {
  lexivane::shell::StartupSteps steps;
  steps.window_options.automation = true;
  lexivane::shell::run_with(steps);
  return 0;
}
