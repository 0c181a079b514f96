// A callback that throws, called from GLib's C code: through `guard` it ends
// the process with the fatal report and status 101.
#include "shell/guarded.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace lexivane::shell {
namespace {

void throwing_activate(GSimpleAction*, GVariant*, gpointer) {
  throw std::runtime_error("the handler failed");
}

gboolean throwing_source(gpointer) { throw std::length_error("too long"); }

// What a C++ library may throw besides std::exception: a plain value.
void throwing_other(GSimpleAction*, GVariant*, gpointer) { throw 42; }

gboolean returns_true(gpointer) { return TRUE; }

void activate(const GActionEntry& entry) {
  GSimpleActionGroup* group = g_simple_action_group_new();
  g_action_map_add_action_entries(G_ACTION_MAP(group), &entry, 1, nullptr);
  // Activation calls the handler before it returns, so the exception is thrown inside the
  // statement that EXPECT_EXIT runs.
  g_action_group_activate_action(G_ACTION_GROUP(group), entry.name, nullptr);
}

TEST(GuardedDeathTest, AThrowInACallbackIsAFatalReport) {
  const GActionEntry guarded_entry = {"go", guard<throwing_activate>, nullptr, nullptr, nullptr,
                                      {}};
  EXPECT_EXIT(activate(guarded_entry), testing::ExitedWithCode(kFatalStatus),
              "^lexivane: fatal error at .*: error in the event loop: the handler failed\n$");
  EXPECT_EXIT(
      {
        g_idle_add(guard<throwing_source>, nullptr);
        g_main_context_iteration(nullptr, FALSE);
      },
      testing::ExitedWithCode(kFatalStatus), "error in the event loop: too long");
  const GActionEntry other_entry = {"go", guard<throwing_other>, nullptr, nullptr, nullptr, {}};
  EXPECT_EXIT(activate(other_entry), testing::ExitedWithCode(kFatalStatus),
              "^lexivane: fatal error at .*: error in the event loop: unknown exception\n$");
}

TEST(Guarded, ACallbacksResultIsPassedOn) { EXPECT_TRUE(guard<returns_true>(nullptr)); }

}  // namespace
}  // namespace lexivane::shell
