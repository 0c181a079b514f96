// Fatal reports. The process ends with _Exit so that no toolkit teardown runs
// after a failure: windows vanish with the display connection.
#include "shell/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lexivane::shell {

namespace {

// Source paths are shown from the repository root ("shell/run.cpp").
std::string_view short_path(std::string_view file) {
  const auto at = file.rfind("/shell/");
  return at == std::string_view::npos ? file : file.substr(at + 1);
}

}  // namespace

void report(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

void fatal(std::string_view message, std::source_location where) {
  const std::string_view file = short_path(where.file_name());
  std::fprintf(stderr, "lexivane: fatal error at %.*s:%u: %.*s\n", static_cast<int>(file.size()),
               file.data(), static_cast<unsigned>(where.line()), static_cast<int>(message.size()),
               message.data());
  std::fflush(stderr);
  std::_Exit(kFatalStatus);
}

}  // namespace lexivane::shell
