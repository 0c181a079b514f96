// The configured PageSecurity deciding the policy pages are served with.
#include "config/page_security.hpp"

#include <gtest/gtest.h>

#include "config/app_context.hpp"

namespace lexivane::config {
namespace {

TEST(ServedPolicy, DevelopmentBuildsServeTheDevelopmentPolicy) {
  PageSecurity security;
  security.content_policy = "default-src 'self'";
  security.dev_content_policy = "default-src 'self' http://127.0.0.1:3000";
  EXPECT_EQ(served_policy(security, false).policy, "default-src 'self'");
  EXPECT_EQ(served_policy(security, true).policy, "default-src 'self' http://127.0.0.1:3000");

  security.dev_content_policy.reset();  // unset: development builds carry none
  EXPECT_EQ(served_policy(security, true).policy, std::nullopt);
}

TEST(ServedPolicy, KeepUntouchedTurnsExtendingOff) {
  PageSecurity security;
  security.content_policy = "default-src 'self'";
  EXPECT_TRUE(served_policy(security, false).extend);
  security.keep_served_policy_untouched = true;
  EXPECT_FALSE(served_policy(security, false).extend);
  EXPECT_FALSE(served_policy(security, true).extend);
}

TEST(ServedPolicy, ShippedConfigurationServesNone) {
  const PageSecurity& shipped = build_app_context().shell_config.page_security;
  for (const bool development : {false, true}) {
    const ServedPolicy served = served_policy(shipped, development);
    EXPECT_EQ(served.policy, std::nullopt);
    EXPECT_TRUE(served.extend);
  }
}

}  // namespace
}  // namespace lexivane::config
