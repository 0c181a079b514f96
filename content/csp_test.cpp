// The content-security-policy path: nonce placement in page bodies and the
// rewriting of "script-src" and "style-src", alone and through the handler.
#include "content/csp.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "content/handler_test_table.hpp"
#include "content/origin_handler.hpp"

namespace lexivane::content {
namespace {

using testing::TestTable;

// Turns text into the byte vector that apply_content_policy edits in place.
std::vector<std::uint8_t> page(std::string_view text) { return {text.begin(), text.end()}; }

// The numbers of every "nonce-N" source in the policy's directive `name`.
std::vector<std::string> nonces_in(const std::string& policy, const std::string& name) {
  // The added space means a directive without sources is not found. The result is then empty, the
  // same as for a directive that has no nonces.
  const std::size_t start = policy.find(name + " ");
  if (start == std::string::npos) return {};
  // For the last directive there is no ";", so the length is computed from npos; it still exceeds
  // what remains, and substr stops at the end of the text.
  const std::string directive = policy.substr(start, policy.find(';', start) - start);
  std::vector<std::string> numbers;
  const std::regex nonce("'nonce-([0-9]+)'");
  // The iterator refers to both `directive` and `nonce`, so each must be a named object that
  // outlives the loop.
  for (auto it = std::sregex_iterator(directive.begin(), directive.end(), nonce);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back((*it)[1]);
  }
  return numbers;
}

// Follows each number from the page into the policy, so a nonce that is lost, swapped or listed
// under the wrong directive fails.
TEST(ContentPolicy, NoncesReplacePlaceholdersAndJoinTheirDirectives) {
  // A style element sits between the two scripts, so the test also shows that script nonces are
  // listed in page order and kept apart from the style nonce.
  const std::string before =
      "<script nonce=\"{{lexivane-script-nonce}}\">a()</script>"
      "<style nonce=\"{{lexivane-style-nonce}}\">p{}</style>"
      "<script nonce=\"{{lexivane-script-nonce}}\">b()</script>";
  std::vector<std::uint8_t> body = page(before);
  const HashSource hashes[] = {{HashKind::script, "'sha256-AAA='"},
                               {HashKind::style, "'sha256-BBB='"}};

  // The double space and the tab check that white space of any length separates sources and comes
  // back as a single space.
  const std::string policy = apply_content_policy(
      "default-src 'self';  script-src https://cdn.example\t'unsafe-eval'", body, hashes);

  const std::string text(body.begin(), body.end());
  const std::vector<std::string> script = nonces_in(policy, "script-src");
  const std::vector<std::string> style = nonces_in(policy, "style-src");
  // These sizes must be asserted, because the lines below index into the vectors.
  ASSERT_EQ(script.size(), 2U);
  ASSERT_EQ(style.size(), 1U);
  EXPECT_EQ(text, "<script nonce=\"" + script[0] + "\">a()</script><style nonce=\"" + style[0] +
                      "\">p{}</style><script nonce=\"" + script[1] + "\">b()</script>");
  // A set drops duplicates, so three entries mean that no two placeholders got the same number,
  // even within one kind.
  EXPECT_EQ(std::set<std::string>({script[0], script[1], style[0]}).size(), 3U);
  // The existing script-src grows in place, with 'self' after its own sources, then nonces, then
  // the hash. The missing style-src is added at the end, and default-src is untouched.
  EXPECT_EQ(policy,
            "default-src 'self'; script-src https://cdn.example 'unsafe-eval' 'self' 'nonce-" +
                script[0] + "' 'nonce-" + script[1] + "' 'sha256-AAA='; style-src 'self' 'nonce-" +
                style[0] + "' 'sha256-BBB='");
}

// Runs without placeholders, so any source gained comes from a hash.
TEST(ContentPolicy, SelfAddedOnlyWhereMissingAndOnlyWhenSourcesAreGained) {
  struct Row {
    std::string_view policy;
    std::string_view result;
  };
  const HashSource script_hash[] = {{HashKind::script, "'sha256-AAA='"}};
  // The second row matches both the directive name and 'SELF' in upper case, so 'self' is not
  // added twice and the configured spelling survives. The third leaves style-src without 'self',
  // since it gains nothing. The last loses its empty piece and stray spaces.
  const Row rows[] = {
      {"script-src 'self'", "script-src 'self' 'sha256-AAA='"},
      {"SCRIPT-SRC 'SELF' blob:", "SCRIPT-SRC 'SELF' blob: 'sha256-AAA='"},
      {"style-src https://x", "style-src https://x; script-src 'self' 'sha256-AAA='"},
      {"default-src 'none';;img-src * ;",
       "default-src 'none'; img-src *; script-src 'self' 'sha256-AAA='"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.policy);
    std::vector<std::uint8_t> body = page("<p>no placeholders</p>");
    EXPECT_EQ(apply_content_policy(row.policy, body, script_hash), row.result);
    // Without placeholders the body must come back byte for byte.
    EXPECT_EQ(body, page("<p>no placeholders</p>"));
  }
  std::vector<std::uint8_t> body = page("<p></p>");
  // With neither nonces nor hashes, no directive gains a source: style-src gets no 'self', and no
  // script-src appears.
  EXPECT_EQ(apply_content_policy("default-src 'self'; style-src x", body, {}),
            "default-src 'self'; style-src x");
}

TEST(ContentPolicy, HandlerSendsThePolicyWithPagesOnly) {
  const std::string_view page_path = "/index.html";
  const HashSource style_hash[] = {{HashKind::style, "'sha256-PAGE='"}};
  // Both files carry the placeholder, so only the kind of response can explain a difference. The
  // script hash is given for the table as a whole and the style hash for the one page; the policy
  // below must contain both.
  const TestTable files(
      {{"/index.html", "<!DOCTYPE html><style nonce=\"{{lexivane-style-nonce}}\"></style>"},
       {"/data.json", "{\"a\":\"{{lexivane-style-nonce}}\"}"}},
      {{HashKind::script, "'sha256-JS='"}}, PageHashes{page_path, style_hash});
  const AppOriginHandler handler(files.table(), kAppOrigin, "default-src 'self'");

  const Response response = handler.handle(Request{"app://localhost/", "GET", {}, {}});
  ASSERT_EQ(response.status, 200);
  // Asserted because headers 2 and 3 are read by index: the policy comes third and content-length
  // last.
  ASSERT_EQ(response.headers.size(), 4U);
  EXPECT_EQ(response.headers[2].first, "content-security-policy");
  const std::string& policy = response.headers[2].second;
  const std::vector<std::string> style = nonces_in(policy, "style-src");
  ASSERT_EQ(style.size(), 1U);
  EXPECT_EQ(policy, "default-src 'self'; script-src 'self' 'sha256-JS='; style-src 'self' 'nonce-" +
                        style[0] + "' 'sha256-PAGE='");
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
            "<!DOCTYPE html><style nonce=\"" + style[0] + "\"></style>");
  // The placeholder and the number that replaces it differ in length, so content-length must be
  // taken from the rewritten body, not from the stored size.
  EXPECT_EQ(response.headers[3], (std::pair<std::string, std::string>{
                                     "content-length", std::to_string(response.body.size())}));

  const Response data = handler.handle(Request{"app://localhost/data.json", "GET", {}, {}});
  // One header fewer than the page: JSON gets no policy, and its placeholder text is served
  // unchanged.
  EXPECT_EQ(data.headers.size(), 3U);
  EXPECT_EQ(std::string(data.body.begin(), data.body.end()),
            "{\"a\":\"{{lexivane-style-nonce}}\"}");
}

// Uses the same kind of page and hashes as above, but turns extension off.
TEST(ContentPolicy, PolicyKeptUntouchedIsSentAsConfigured) {
  const HashSource style_hash[] = {{HashKind::style, "'sha256-PAGE='"}};
  const std::string stored = "<!DOCTYPE html><style nonce=\"{{lexivane-style-nonce}}\"></style>";
  const TestTable files({testing::TestFile{"/index.html", stored}},
                        {{HashKind::script, "'sha256-JS='"}},
                        PageHashes{"/index.html", style_hash});
  const AppOriginHandler handler(files.table(), kAppOrigin, "default-src 'self'",
                                 /*extend_policy=*/false);

  const Response response = handler.handle(Request{"app://localhost/", "GET", {}, {}});
  ASSERT_EQ(response.status, 200);
  ASSERT_EQ(response.headers.size(), 4U);
  // The header must equal the configured text exactly, with neither hash added.
  EXPECT_EQ(response.headers[2],
            (std::pair<std::string, std::string>{"content-security-policy", "default-src 'self'"}));
  // The placeholder stays in the page as well. A nonce placed here would have no matching source
  // in the policy.
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()), stored);
}

TEST(ContentPolicy, PolicyThatIsNoValidHeaderValueAnswers500) {
  const TestTable files({testing::TestFile{"/index.html", "<p>home</p>"}});
  // The control character \x01 is not allowed in a header value. The escape ends before "x", which
  // is not a hex digit.
  const AppOriginHandler handler(files.table(), kAppOrigin, "default-src 'self' \x01x");
  const Response response = handler.handle(Request{"app://localhost/", "GET", {}, {}});
  // The page itself exists and would be served, so the 500 comes from the policy alone. The body
  // names the header, which points to the faulty setting.
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
            "invalid value for header content-security-policy");
  // Three headers rather than four: the rejected policy is not sent with the error.
  EXPECT_EQ(response.headers.size(), 3U);
}

}  // namespace
}  // namespace lexivane::content
