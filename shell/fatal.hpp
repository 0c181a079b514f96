// Fatal failures of the application: one report on standard error, then the
// process ends with status 101. Nothing else is written anywhere.
#pragma once

#include <source_location>
#include <string_view>

namespace lexivane::shell {

inline constexpr int kFatalStatus = 101;

// "lexivane: fatal error at <file>:<line>: <message>", then exit 101.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

// A line on standard error without ending the process.
void report(std::string_view line);

}  // namespace lexivane::shell
