// Keeps C++ exceptions out of GTK's C frames. An exception that escapes a
// callback into C code cannot be caught there: the process would abort
// (SIGABRT, status 134). Every callback that can throw runs inside `guarded`,
// which turns an escaping exception into the fatal report and status 101.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "shell/fatal.hpp"

namespace lexivane::shell {

// Runs `fn`; an exception escaping it is a fatal error of the event loop.
template <typename Fn>
void guarded(Fn&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    fatal(std::string("error in the event loop: ") + e.what());
  } catch (...) {
    fatal("error in the event loop: unknown exception");
  }
}

template <auto Fn>
struct GuardedCallback;

template <typename R, typename... Args, R (*Fn)(Args...)>
struct GuardedCallback<Fn> {
  static R call(Args... args) noexcept {
    if constexpr (std::is_void_v<R>) {
      guarded([&] { Fn(args...); });
    } else {
      R result{};
      guarded([&] { result = Fn(args...); });
      return result;
    }
  }
};

// `Fn` as a callback for C code, run inside `guarded`: pass guard<on_x>
// wherever on_x would be passed (G_CALLBACK, GSourceFunc, GActionEntry).
template <auto Fn>
inline constexpr auto guard = &GuardedCallback<Fn>::call;

}  // namespace lexivane::shell
