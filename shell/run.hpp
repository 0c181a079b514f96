// The program's entry into the shell: start-up, event loop and exit status.
#pragma once

namespace lexivane::shell {

// Builds the application context on a start-up thread, builds the GTK
// application with its default menu, opens the window `main` and runs the
// event loop. Returns when the loop has ended normally (status 0); every fatal
// failure ends the process with status 101 instead.
void run();

}  // namespace lexivane::shell
