// The start-up thread: one POSIX thread with an exact stack size and a name,
// created, run to its end and joined before the caller goes on.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace lexivane::shell {

inline constexpr std::size_t kStartupStackSize = 8u * 1024u * 1024u;  // 8 MiB
inline constexpr const char* kStartupThreadName = "lexivane-start";   // at most 15 chars

using ThreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// Runs `work` on a new thread with a stack of kStartupStackSize bytes and waits
// for it. Returns 0, or the error number when the thread could not be created
// (then `work` has not run).
int run_on_startup_thread(ThreadCreate create, const std::function<void()>& work);

}  // namespace lexivane::shell
