// How often a dead page process may be replaced: a few deaths in a short
// time are restarted, more mean the page cannot run and restarting would
// only loop. Plain C++, so the rule is tested without a display.
#pragma once

#include <chrono>
#include <deque>

namespace lexivane::shell {

class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // At most `restarts` deaths within any `window` are restarted.
  RestartBudget(int restarts, Clock::duration window) : restarts_(restarts), window_(window) {}

  // Records a death at `now`; whether it may be restarted.
  bool allow(Clock::time_point now) {
    while (!deaths_.empty() && now - deaths_.front() >= window_) deaths_.pop_front();
    deaths_.push_back(now);
    return static_cast<int>(deaths_.size()) <= restarts_;
  }

 private:
  int restarts_;
  Clock::duration window_;
  std::deque<Clock::time_point> deaths_;
};

}  // namespace lexivane::shell
