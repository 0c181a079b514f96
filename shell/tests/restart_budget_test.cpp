// The rule that stops restarting a page process that keeps dying.
#include "shell/restart_budget.hpp"

#include <gtest/gtest.h>

namespace lexivane::shell {
namespace {

using namespace std::chrono_literals;

TEST(RestartBudget, StopsAfterTooManyDeathsInTheWindow) {
  const RestartBudget::Clock::time_point t0{};
  const struct {
    const char* name;
    std::vector<std::chrono::seconds> deaths;
    std::vector<bool> allowed;
  } cases[] = {
      {"three quick deaths restart", {0s, 1s, 2s}, {true, true, true}},
      {"the fourth within a minute stops", {0s, 1s, 2s, 3s}, {true, true, true, false}},
      {"deaths spread out restart forever",
       {0s, 30s, 60s, 90s, 120s, 150s},
       {true, true, true, true, true, true}},
      // The window slides: the first death has aged out by 60 s.
      {"an old death no longer counts", {0s, 40s, 50s, 60s}, {true, true, true, true}},
      {"but the three recent ones do", {0s, 40s, 50s, 59s}, {true, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartBudget budget(3, 60s);
    std::vector<bool> allowed;
    for (auto at : c.deaths) allowed.push_back(budget.allow(t0 + at));
    EXPECT_EQ(allowed, c.allowed);
  }
}

}  // namespace
}  // namespace lexivane::shell
