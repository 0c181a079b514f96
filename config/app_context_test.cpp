// Tests of the assembled AppContext: the values the About item and the
// page-command checks depend on, the drawn icon, the grant list and its rule,
// and a failing parse stopping the assembly. The one window it describes is
// checked as the program opens it (shell/tests/windowed_test.sh).
#include "config/app_context.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace lexivane::config {
namespace {

using ::testing::HasSubstr;

const AppContext& context() {
  // Built on first use and shared by the tests that only read it; the failing-parse test builds
  // its own contexts.
  static const AppContext built = build_app_context();
  return built;
}

TEST(AppContext, IdentityAndSettings) {
  const auto& ctx = context();
  EXPECT_EQ(ctx.shell_config.display_name, "Lexivane");
  EXPECT_EQ(ctx.shell_config.version, "1.0.0");
  EXPECT_EQ(ctx.shell_config.app_id, "org.lexivane.Lexivane");

  const auto& identity = ctx.package_identity;
  EXPECT_EQ(identity.name, "Lexivane");
  // The text "1.0.0" parses to three numbers with empty pre-release and build parts, and to_string
  // must then leave out their '-' and '+'.
  EXPECT_EQ(identity.version, (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(identity.version.to_string(), "1.0.0");
  EXPECT_EQ(identity.authors, "you");
  EXPECT_EQ(identity.build_name, "app");
  EXPECT_FALSE(identity.description.empty());

  const auto& packaging = ctx.shell_config.packaging;
  // The assembly never sets these two, so they must stay absent and not become empty strings.
  EXPECT_FALSE(packaging.copyright.has_value());
  EXPECT_FALSE(packaging.publisher.has_value());
  EXPECT_EQ(packaging.icon_files.size(), 5u);

  EXPECT_FALSE(ctx.shell_config.page_security.content_policy.has_value());
  EXPECT_TRUE(ctx.shell_config.page_security.extra_grants.empty());
  EXPECT_EQ(ctx.shell_config.build_sources.dev_server, "http://127.0.0.1:3000/");
  EXPECT_EQ(ctx.shell_config.build_sources.web_root, "../out");
  // Compares addresses: the context must point at the embedded table itself, not at a copy.
  EXPECT_EQ(ctx.asset_table, &content::embedded_asset_table());
}

TEST(AppContext, WindowIconIsNavyWithWhiteMarks) {
  const WindowIcon& icon = context().window_icon;
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  // 32 * 32 pixels of 4 bytes are 4096. These size checks are ASSERTs because the lambda below
  // indexes the bytes unchecked.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  const auto pixel = [&](int x, int y) {
    // Rows run from the top with four bytes per pixel, so pixel (8, 16) starts at byte (16 * 32 +
    // 8) * 4 = 2080.
    const auto* p = &icon.rgba[(y * 32 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  // Inside the top-left corner's curve, then the corner itself, then marks.
  EXPECT_EQ(pixel(3, 3), (std::array<int, 4>{1, 26, 59, 255}));
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(31, 31)[3], 0);
  EXPECT_EQ(pixel(8, 16), (std::array<int, 4>{255, 255, 255, 255}));   // emblem
  EXPECT_EQ(pixel(16, 12), (std::array<int, 4>{255, 255, 255, 255}));  // letter L
  // Every opaque pixel is navy, white or a blend of the two.
  for (int i = 0; i < 32 * 32; ++i) {
    const auto p = pixel(i % 32, i / 32);
    // Only fully transparent pixels are skipped; a partly transparent one must still have a colour
    // from the blend.
    if (p[3] == 0) continue;
    SCOPED_TRACE(i);
    // Blue runs from 59 in navy to 255 in white, a span of 196, so it gives the share of white. A
    // blue of 157 means 0.5, and red must then be near 128 and green near 140.5. The tolerance of
    // 2 leaves room for rounding.
    const double white = (p[2] - 59) / 196.0;
    EXPECT_NEAR(p[0], 1 + 254 * white, 2);
    EXPECT_NEAR(p[1], 26 + 229 * white, 2);
  }
}

TEST(AppContext, GrantsCoverNineFacilitiesInKeyOrder) {
  const auto& grants = context().command_grants;
  // The sum of the per-facility counts below: 3 + 4 + 5 + 22 + 8 + 1 + 11 + 4 + 25.
  ASSERT_EQ(grants.size(), 83u);
  std::map<std::string, int> per_facility;
  for (std::size_t i = 0; i < grants.size(); ++i) {
    const auto& grant = grants[i];
    SCOPED_TRACE(grant.command.to_string());
    if (i > 0) {
      // Strictly less, so this proves both the order that the binary search in is_command_allowed
      // needs and the absence of duplicates.
      EXPECT_LT(grants[i - 1].command, grant.command);
    }
    ++per_facility[std::string(grant.command.facility)];
    // Stops the test before front() could be called on an empty list.
    ASSERT_EQ(grant.windows.size(), 1u);
    EXPECT_EQ(grant.windows.front().text(), "main");
    EXPECT_TRUE(grant.webviews.empty());
    EXPECT_EQ(grant.origin, CommandOrigin::local);
    EXPECT_FALSE(grant.scope.has_value());
  }
  EXPECT_EQ(per_facility, (std::map<std::string, int>{{"app", 3},
                                                      {"event", 4},
                                                      {"image", 5},
                                                      {"menu", 22},
                                                      {"path", 8},
                                                      {"resources", 1},
                                                      {"tray", 11},
                                                      {"webview", 4},
                                                      {"window", 25}}));

  // The catalogue also describes logging, which nothing grants.
  ASSERT_EQ(context().permissions.size(), 10u);
  EXPECT_EQ(context().permissions.back().identifier, "log:default");
  // Being in the catalogue is not enough: log:default is missing from the granted sets, so no
  // grant exists for its command.
  EXPECT_FALSE(is_command_allowed(context(), "log:log", "main", CommandOrigin::local));
}

TEST(AppContext, GrantRule) {
  struct Case {
    const char* command;
    const char* window;
    CommandOrigin origin;
    bool allowed;
  };
  // Nearly every refused row breaks one condition. The set_title and close rows name commands that
  // the window set leaves out, "main2" shows that a pattern has to cover the whole label, and the
  // last three rows lack a colon, a name or both, so they fail before any lookup.
  const Case cases[] = {
      {"window:title", "main", CommandOrigin::local, true},
      {"window:toggle_maximize", "main", CommandOrigin::local, true},
      {"app:name", "main", CommandOrigin::local, true},
      {"window:set_title", "main", CommandOrigin::local, false},
      {"window:close", "main", CommandOrigin::local, false},
      {"window:title", "other", CommandOrigin::local, false},
      {"window:title", "main2", CommandOrigin::local, false},
      {"window:title", "", CommandOrigin::local, false},
      {"window:title", "main", CommandOrigin::remote, false},
      {"no_such:command", "main", CommandOrigin::local, false},
      {"title", "main", CommandOrigin::local, false},
      {"window:", "main", CommandOrigin::local, false},
      {"", "main", CommandOrigin::local, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + c.window);
    EXPECT_EQ(is_command_allowed(context(), c.command, c.window, c.origin), c.allowed);
  }
}

TEST(GlobPattern, MatchesWildcardsAndRefusesUnsupportedSyntax) {
  // In "main" the '?' takes the i and the '*' takes nothing; in "maxn-2" they take x and "-2".
  // "mai" has no n left to match, and "xmain" fails because a match must start at the first
  // character.
  const auto pattern = GlobPattern::compile("ma?n*");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_TRUE(pattern->matches("main"));
  EXPECT_TRUE(pattern->matches("maxn-2"));
  EXPECT_FALSE(pattern->matches("mai"));
  EXPECT_FALSE(pattern->matches("xmain"));
  // A copy has to match like its source, since make_command_grants copies one pattern into each
  // grant.
  const GlobPattern copy = *pattern;
  EXPECT_TRUE(copy.matches("main"));

  // In turn: an empty text, a character class, alternatives, a backslash, and a byte that is never
  // valid in UTF-8.
  for (const char* text : {"", "[main]", "main{,2}", "ma\\in", "ma\xffin"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(GlobPattern::compile(text).has_value());
  }
}

TEST(AppContext, FailingParseStopsAssembly) {
  struct Case {
    ParsedTexts texts;
    const char* message_part;
  };
  // Each row replaces one text and leaves the others at their valid defaults, so the error can
  // only come from that parse. For the addresses only the program's own wording is compared, not
  // the reason GLib adds.
  const Case cases[] = {
      {{.version = "1.0"}, "version \"1.0\" is not a semantic version"},
      {{.version = "01.0.0"}, "version \"01.0.0\""},
      {{.dev_server = "not a url"}, "development server address \"not a url\" is not a URL"},
      {{.dev_server = "http://[::1/"}, "development server address"},
      {{.window_pattern = ""}, "window pattern \"\" is not a glob pattern"},
      {{.window_pattern = "[main]"}, "window pattern \"[main]\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message_part);
    try {
      build_app_context(c.texts);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "no ConfigError";
    } catch (const ConfigError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message_part));
    }
  }
  // Shows that the defaults pass, so the failures above come from the replaced texts.
  EXPECT_NO_THROW(build_app_context(ParsedTexts{}));
}

}  // namespace
}  // namespace lexivane::config
