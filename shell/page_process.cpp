// "web-process-terminated" on WebKitGTK. Loading a URI after the signal makes
// WebKit start a new page process for the view.
#include "shell/page_process.hpp"

#include <chrono>

#include "shell/fatal.hpp"
#include "shell/gtk_application.hpp"
#include "shell/idle_call.hpp"
#include "shell/restart_budget.hpp"

namespace lexivane::shell {

namespace {

using namespace std::chrono_literals;

constexpr const char* kRestarterKey = "lexivane-restarter";

struct Restarter {
  std::string label;
  std::string start;
  RestartBudget budget{3, 60s};
};

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed or was killed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was terminated by the program";
  }
  return "ended for an unknown reason";
}

void load_start_page(GObject* view) {
  if (auto* r = static_cast<Restarter*>(g_object_get_data(view, kRestarterKey)))
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), r->start.c_str());
}

void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  guarded([&] {
    auto* r = static_cast<Restarter*>(data);
    const std::string what = "the page process of window '" + r->label + "' " + reason_text(reason);
    if (!r->budget.allow(RestartBudget::Clock::now()))
      fatal(what + " for the fourth time within a minute; not restarting it again");
    report("lexivane: " + what + "; loading the start page in a new one");
    // Loaded once the engine has finished with the dead process; a load
    // started from within this signal stays pending.
    call_when_idle(G_OBJECT(view), load_start_page);
  });
}

}  // namespace

void restart_dead_page_process(WebKitWebView* view, const std::string& label,
                               const std::string& start) {
  auto* restarter = new Restarter{label, start};
  g_object_set_data_full(G_OBJECT(view), kRestarterKey, restarter,
                         [](gpointer p) { delete static_cast<Restarter*>(p); });
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), restarter);
}

}  // namespace lexivane::shell
