// What the configured PageSecurity serves pages with: the handler the window
// shell builds from it, answering from the shipped table.
#include "config/page_security.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lexivane::config {
namespace {

// Gives the first header whose name matches exactly in lower case. The optional keeps a missing
// header apart from one with an empty value.
std::optional<std::string> policy_header(const content::Response& response) {
  for (const auto& [name, value] : response.headers)
    if (name == "content-security-policy") return value;
  return std::nullopt;
}

// The path is appended straight to the origin, so it must start with a slash.
content::Response get(const content::AppOriginHandler& handler, const std::string& path) {
  return handler.handle({std::string(content::kAppOrigin) + path, "GET", {}, {}});
}

TEST(PageOriginHandler, PagesCarryThePolicyOfTheBuild) {
  AppContext context = build_app_context();
  // A reference into the local context, so each change made through it is seen by the handlers
  // built afterwards.
  PageSecurity& security = context.shell_config.page_security;
  security.content_policy = "default-src 'self'; script-src 'self'";
  security.dev_content_policy = "default-src 'self' http://127.0.0.1:3000";
  const auto hash_sources = context.asset_table->hash_sources("/index.html");
  // Without this check the loop over the sources could pass with nothing to compare.
  ASSERT_FALSE(hash_sources.empty());

  // Extended: the configured directives, with the scripts' hash sources added.
  const auto shipped_build = get(page_origin_handler(context, content::kAppOrigin, false), "/");
  ASSERT_EQ(shipped_build.status, 200);
  const std::string extended = policy_header(shipped_build).value_or("");
  // Only the prefix is compared, since the text that follows the configured directives is added by
  // the handler.
  EXPECT_TRUE(extended.starts_with("default-src 'self'; script-src 'self'")) << extended;
  for (const content::HashSource& source : hash_sources)
    EXPECT_NE(extended.find(source.text), std::string::npos) << source.text;
  // Only pages carry one.
  const auto data =
      get(page_origin_handler(context, content::kAppOrigin, false), "/cenglishtokaren.json");
  EXPECT_EQ(policy_header(data), std::nullopt);

  const auto development = get(page_origin_handler(context, content::kAppOrigin, true), "/");
  // A missing header becomes an empty string, which fails the prefix test instead of ending the
  // test with an exception.
  EXPECT_TRUE(policy_header(development)
                  .value_or("")
                  .starts_with("default-src 'self' http://127.0.0.1:3000"));

  security.keep_served_policy_untouched = true;
  for (const bool development_build : {false, true}) {
    SCOPED_TRACE(development_build);
    const auto untouched =
        get(page_origin_handler(context, content::kAppOrigin, development_build), "/");
    // With extension switched off the whole value must match, so a single added source would fail
    // here.
    EXPECT_EQ(policy_header(untouched),
              development_build ? security.dev_content_policy : security.content_policy);
  }

  // The keep-untouched setting is still on at this point, so the unset policy is checked under
  // that setting.
  security.dev_content_policy.reset();  // unset: development builds carry none
  EXPECT_EQ(policy_header(get(page_origin_handler(context, content::kAppOrigin, true), "/")),
            std::nullopt);
}

TEST(PageOriginHandler, ShippedConfigurationServesPagesAsStored) {
  const AppContext context = build_app_context();
  for (const bool development_build : {false, true}) {
    SCOPED_TRACE(development_build);
    const auto page =
        get(page_origin_handler(context, content::kAppOrigin, development_build), "/");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(policy_header(page), std::nullopt);
    // The path "/" is answered with the stored /index.html, and the bodies must agree byte for
    // byte, so a nonce written into the markup would show here.
    EXPECT_EQ(page.body, context.asset_table->read("/index.html"));
  }
}

}  // namespace
}  // namespace lexivane::config
