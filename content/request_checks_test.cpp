// The checks a request from the web view passes before the handler sees it.
#include "content/request_checks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lexivane::content {
namespace {

using namespace std::string_literals;

TEST(RequestChecks, Url) {
  const struct {
    std::string url;
    bool valid;
  } cases[] = {
      {"app://localhost", true},
      {"app://localhost/", true},
      {"app://localhost/dictionary?q=a#top", true},
      {"app://localhost/%E1%80%80", true},
      {"app://localhost/100%", true},  // a lone "%" stays text
      {"app://localhost/%zz", true},   // so does one without hex digits
      {"app://[::1]:8080/x", true},
      {"/index.html", false},  // relative
      {"", false},
      {"localhost/x", false},             // no scheme
      {"app://[::1/x", false},            // unclosed IPv6 literal
      {"app://localhost:99999/", false},  // port out of range
      {"app://localhost/a\0b"s, false},   // a NUL would cut the URL short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(is_valid_url(c.url), c.valid);
  }
}

TEST(RequestChecks, MethodAndHeaderName) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"GET", true},      {"get", true},
      {"M-SEARCH", true}, {"!#$%&'*+-.^_`|~09az", true},  // every mark a token may hold
      {"", false},        {"GET ", false},
      {"GE:T", false},    {"GET\r\n", false},
      {"\"GET\"", false}, {"caf\xc3\xa9", false},  // non-ASCII
      {"a(b)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_valid_method(c.text), c.valid);
    EXPECT_EQ(is_valid_header(c.text, "x"), c.valid);
  }
}

TEST(RequestChecks, HeaderValue) {
  const struct {
    std::string value;
    bool valid;
  } cases[] = {
      {"", true},      {"text/html; charset=utf-8", true},
      {"a\tb", true},  {"caf\xc3\xa9", true},  // bytes from 0x80 pass as they are
      {"\xff", true},  {"a\rb", false},
      {"a\nb", false}, {"a\0b"s, false},
      {"\x1f", false}, {"\x7f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    EXPECT_EQ(is_valid_header_value(c.value), c.valid);
    EXPECT_EQ(is_valid_header("accept", c.value), c.valid);
  }
}

}  // namespace
}  // namespace lexivane::content
