// What the start-up and memory harness (bench/perf.py) needs from a web view
// it measures, shared by the bare WebKit window and the Lexivane probe: the
// page marks of marks.js printed on standard output as they come, the view's
// rendering mode, and commands read line by line from standard input.
//
// Output lines:  mode NAME | loaded EPOCH_MS | mark NAME EPOCH_MS JSON | reply COMMAND JSON
// Commands:      switch | parsed | reachable PATH | quit
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace lexivane::bench {

// Milliseconds since the epoch, the clock the page marks use too.
long long epoch_ms();

// Prints one line on standard output at once.
void say(const std::string& line);

// The rendering mode's name: "never", "always" or "on-demand".
std::string mode_name(WebKitHardwareAccelerationPolicy policy);

// Injects the marks script (read from `script_path`) at document start of
// every page `view` loads and prints its marks. Exits with status 2 when the
// script cannot be read.
void attach_marks(WebKitWebView* view, const std::string& script_path);

// Answers the commands on standard input with `view`'s page; "quit" or the end
// of input calls `quit`.
void listen_for_commands(WebKitWebView* view, std::function<void()> quit);

}  // namespace lexivane::bench
