// Start-up thread creation with pthreads: std::thread cannot set a stack size.
#include "shell/startup_thread.hpp"

namespace lexivane::shell {

namespace {

// `arg` is the address of the caller's `work`, not a copy; it stays valid because
// run_on_startup_thread joins the thread before it returns.
void* thread_main(void* arg) {
  pthread_setname_np(pthread_self(), kStartupThreadName);
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

int run_on_startup_thread(ThreadCreate create, const std::function<void()>& work) {
  pthread_attr_t attr;
  if (int err = pthread_attr_init(&attr); err != 0) return err;
  int err = pthread_attr_setstacksize(&attr, kStartupStackSize);
  pthread_t thread{};
  if (err == 0) {
    err = create(&thread, &attr, &thread_main, const_cast<void*>(static_cast<const void*>(&work)));
  }
  // Also reached when setting the stack size or creating the thread failed, so the attributes are
  // released either way; only a created thread is joined.
  pthread_attr_destroy(&attr);
  if (err != 0) return err;
  pthread_join(thread, nullptr);
  return 0;
}

}  // namespace lexivane::shell
