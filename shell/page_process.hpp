// A web view whose page process dies (the out-of-memory killer, a crash)
// would keep its last picture and ignore typing for good. The shell reports
// the death on standard error and loads the start page in a fresh process;
// after more than three deaths within a minute it stops with a fatal report.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace lexivane::shell {

void restart_dead_page_process(WebKitWebView* view, const std::string& label,
                               const std::string& start);

}  // namespace lexivane::shell
