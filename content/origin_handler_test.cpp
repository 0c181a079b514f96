// The app-origin handler end to end: request paths, percent-decoding, the
// candidate chain over the packed table, the response's header fields, and
// the failure paths (damaged streams, missing start page, bad header values)
// over small in-memory tables.
#include "content/origin_handler.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "content/handler_test_table.hpp"
#include "content/request_path.hpp"
#include "content/resolve_asset.hpp"
#include "content/sniff.hpp"

namespace lexivane::content {
namespace {

using namespace std::string_literals;
using testing::TestTable;

// The bytes are copied by range, so an embedded NUL stays in the string and takes part in the
// comparison.
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Keeps the order and any repeats, so a test can pin the exact field list instead of only looking
// names up.
std::vector<std::string> header_names(const Response& response) {
  std::vector<std::string> names;
  for (const auto& [name, value] : response.headers) names.push_back(name);
  return names;
}

// Gives the first field whose name matches byte for byte, so an upper-case name would not be
// found. The marker text keeps a missing field distinct from one with an empty value and reads
// well in a failure message.
std::string header(const Response& response, std::string_view name) {
  for (const auto& [field, value] : response.headers) {
    if (field == name) return value;
  }
  return "(absent)";
}

// Sends no request headers and no body; tests that need either build the Request themselves.
Response get(const AppOriginHandler& handler, std::string url, std::string method = "GET") {
  return handler.handle(Request{std::move(url), std::move(method), {}, {}});
}

TEST(RequestPath, CutsQueryAndFragmentThenTestsThePrefix) {
  struct Row {
    std::string_view url;
    std::string_view path;
  };
  const Row rows[] = {
      {"app://localhost", ""},
      {"app://localhost/", "/"},
      {"app://localhost/coffee?x=1", "/coffee"},
      {"app://localhost/a#b?c", "/a"},
      {"app://localhost/a?b#c", "/a"},
      {"app://localhost?/index.txt", ""},
      {"app://elsewhere/cenglishtokaren.json", ""},
      {"http://localhost/index.html", ""},
      {"app://local", ""},
      // A plain text prefix: whatever follows the origin is the path.
      {"app://localhost:8080/x", ":8080/x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(request_path(row.url), row.path);
  }
}

TEST(DecodeRequestPath, DecodesEscapesAndRepairsUtf8) {
  struct Row {
    std::string_view encoded;
    // Owns its text, unlike the encoded side, so that the NUL row can be built with an explicit
    // length; a plain literal would end at the NUL.
    std::string decoded;
  };
  // An escape needs two hexadecimal digits after the "%", otherwise all of it stays text. In
  // "/%2541" the "%25" becomes "%" and the scan moves past it, so the "41" that follows is never
  // joined to it. The number of U+FFFD follows from the scan: E2 82 is a good beginning cut short
  // by "x" and gives one, while E0 80 fails at its second byte, so each of the three bytes gives
  // its own.
  const Row rows[] = {
      {"/dictionary%2Ejson", "/dictionary.json"},
      {"/a%2eb", "/a.b"},
      {"/%zz", "/%zz"},
      {"/%", "/%"},
      {"/a%4", "/a%4"},
      {"/a+b", "/a+b"},
      {"/%2541", "/%41"},  // decoded once only
      {"/caf%C3%A9", "/caf\xC3\xA9"},
      {"/caf%C3", "/caf\xEF\xBF\xBD"},
      {"/%FF%FEx", "/\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"/%E2%82x", "/\xEF\xBF\xBDx"},  // one U+FFFD for a cut-short sequence
      {"/%E0%80%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong: no sequence begins
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"/%F4%90%80%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"/%F0%9F%98", "/\xEF\xBF\xBD"},
      {"/%F0%9F%98%80", "/\xF0\x9F\x98\x80"},
      {"/a%00b", std::string("/a\0b", 4)},  // NUL is valid UTF-8 and stays
      {"/\xC3\xA9", "/\xC3\xA9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.encoded);
    EXPECT_EQ(decode_request_path(row.encoded), row.decoded);
  }
}

// The requests the front end makes and some it does not, over the packed
// table. Rows whose answering file the packed site lacks are skipped by name,
// so they run once the real front end is packed.
struct Example {
  std::string url;
  // The table path expected to answer, with its leading "/"; it is also the key by which the test
  // reads the expected body.
  std::string matched;
  std::string content_type;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Example. Failures then show the URL in place of a raw dump of the struct.
void PrintTo(const Example& example, std::ostream* out) { *out << example.url; }

class PackedTable : public ::testing::TestWithParam<Example> {};

TEST_P(PackedTable, AnswersFromTheMatchedAsset) {
  const Example& example = GetParam();
  const AssetTable& table = embedded_asset_table();
  // Read directly from the table, bypassing the handler, so the result serves both as the skip
  // condition and as an independent expected body.
  const auto expected_body = table.read(example.matched);
  if (!expected_body) GTEST_SKIP() << "asset missing from the packed site: " << example.matched;

  const AppOriginHandler handler(table, kAppOrigin);
  const Response response = get(handler, example.url);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(header(response, "content-type"), example.content_type);
  // Equality with the stored bytes also requires each page listed here to be valid UTF-8 already,
  // since a page that is not would be repaired on its way out.
  EXPECT_EQ(response.body, *expected_body);

  // The response does not say which candidate answered, so the path is resolved a second time to
  // check the match itself. The assertion on the variant must come first, because std::get throws
  // when the other alternative is held.
  const Resolution resolution = resolve_asset(table, request_path(example.url));
  ASSERT_TRUE(std::holds_alternative<ResolvedAsset>(resolution));
  EXPECT_EQ(std::get<ResolvedAsset>(resolution).matched, example.matched);
}

// Only one trailing "/" is dropped. "/dictionary/" becomes "dictionary" and matches
// "/dictionary.html", while "/dictionary//" becomes "dictionary/", whose candidates
// "/dictionary/", "/dictionary/.html" and "/dictionary//index.html" all miss, leaving the start
// page. "/missing.js" also ends there and must be typed as HTML despite the extension asked for.
// Lookup is case-sensitive, so "/Index.html" reaches "/index.html" only through that last
// candidate.
INSTANTIATE_TEST_SUITE_P(
    Examples, PackedTable,
    ::testing::Values(
        Example{"app://localhost", "/index.html", "text/html"},
        Example{"app://localhost/", "/index.html", "text/html"},
        Example{"app://localhost/index.html", "/index.html", "text/html"},
        Example{"app://localhost/dictionary", "/dictionary.html", "text/html"},
        Example{"app://localhost/dictionary/", "/dictionary.html", "text/html"},
        Example{"app://localhost/coffee?x=1", "/coffee.html", "text/html"},
        Example{"app://localhost/index.txt?_rsc=1a2b3", "/index.txt", "text/plain"},
        Example{"app://localhost/cenglishtokaren.json", "/cenglishtokaren.json",
                "application/json"},
        Example{"app://localhost/_next/static/chunks/app/page-c5ee27018cc951c6.js",
                "/_next/static/chunks/app/page-c5ee27018cc951c6.js", "text/javascript"},
        Example{"app://localhost/_next/static/css/49396bcd04a4d33b.css",
                "/_next/static/css/49396bcd04a4d33b.css", "text/css"},
        Example{"app://localhost/_next/static/media/4473ecc91f70f139-s.p.woff",
                "/_next/static/media/4473ecc91f70f139-s.p.woff", "application/font-woff"},
        Example{"app://localhost/fonts/Bokor-Regular.ttf", "/fonts/Bokor-Regular.ttf",
                "application/font-sfnt"},
        Example{"app://localhost/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
        Example{"app://localhost/next.svg", "/next.svg", "image/svg+xml"},
        Example{"app://localhost/404", "/404.html", "text/html"},
        Example{"app://localhost/no/such/page", "/index.html", "text/html"},
        Example{"app://localhost/dictionary%2Ejson", "/dictionary.json", "application/json"},
        // Beyond the front end's own requests.
        Example{"app://localhost/dictionary//", "/index.html", "text/html"},
        Example{"app://localhost/missing.js", "/index.html", "text/html"},
        Example{"app://localhost/coffee.txt?_rsc=abc", "/coffee.txt", "text/plain"},
        Example{"app://localhost/coffee#top", "/coffee.html", "text/html"},
        Example{"app://elsewhere/cenglishtokaren.json", "/index.html", "text/html"},
        Example{"app://localhost/Index.html", "/index.html", "text/html"},
        Example{"app://localhost/karentoenglish.json", "/karentoenglish.json", "application/json"}),
    [](const ::testing::TestParamInfo<Example>& row) {
      std::string name = std::to_string(row.index) + "_";
      for (const char c : row.param.url.substr(row.param.url.find("://") + 3)) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char from 0x80 up can have.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// Only the documents, the icon and the fonts carry a signature; every other
// packed file (scripts, style sheet, data, page-tree files, SVG) is typed by
// its extension.
TEST(PackedTableSniffing, OnlyDocumentsIconAndFontsAreSniffed) {
  const AssetTable& table = embedded_asset_table();
  for (const AssetEntry& entry : table.entries()) {
    SCOPED_TRACE(entry.path);
    const auto body = table.read(entry.path);
    // Every packed entry must decode; stopping here also keeps the dereference below from touching
    // an empty optional.
    ASSERT_TRUE(body);
    const auto sniffed = sniff_content_type(*body);
    const std::string_view path = entry.path;
    if (path.ends_with(".html")) {
      EXPECT_EQ(sniffed, "text/html");
    } else if (path.ends_with(".ico")) {
      EXPECT_EQ(sniffed, "image/vnd.microsoft.icon");
    } else if (path.ends_with(".woff")) {
      EXPECT_EQ(sniffed, "application/font-woff");
    } else if (path.ends_with(".ttf")) {
      EXPECT_EQ(sniffed, "application/font-sfnt");
    } else {
      // No result at all is required, not merely a different type: a signature that began to match
      // a script or a data file would fail here.
      EXPECT_EQ(sniffed, std::nullopt);
    }
  }
}

TEST(AppOriginHandler, EveryMethodAndRangeGetsTheSameWholeResponse) {
  const AssetTable& table = embedded_asset_table();
  const AppOriginHandler handler(table, kAppOrigin);
  const std::string url = "app://localhost/cenglishtokaren.json";
  // The plain GET is the reference for the other methods, so its own status, field order and body
  // are pinned before the loop compares against it.
  const Response expected = get(handler, url);
  ASSERT_EQ(expected.status, 200);
  EXPECT_EQ(header_names(expected), (std::vector<std::string>{"access-control-allow-origin",
                                                              "content-type", "content-length"}));
  EXPECT_EQ(header(expected, "access-control-allow-origin"), "app://localhost");
  EXPECT_EQ(header(expected, "content-length"), std::to_string(expected.body.size()));
  // The table's answer is an optional, and an empty one compares unequal, so this also fails if
  // the file is absent and the start page answered instead.
  EXPECT_EQ(expected.body, table.read("/cenglishtokaren.json"));

  for (const char* method : {"HEAD", "POST", "OPTIONS", "PUT"}) {
    SCOPED_TRACE(method);
    // Carries a range and a body to show that neither has an effect: the status stays 200 with the
    // full length, and HEAD still gets the body.
    Request request{url, method, {{"range", "bytes=0-9"}}, {'x'}};
    const Response response = handler.handle(request);
    EXPECT_EQ(response.status, expected.status);
    EXPECT_EQ(response.headers, expected.headers);
    EXPECT_EQ(response.body, expected.body);
  }
}

TEST(AppOriginHandler, AllowOriginIsTheWindowUrlsOrigin) {
  const TestTable files({testing::TestFile{"/index.html", "<p>home</p>"}});
  struct Row {
    std::string_view window_url;
    std::string_view origin;
  };
  const Row rows[] = {
      {"app://localhost", "app://localhost"},
      {"app://localhost/index.html?x=1", "app://localhost"},
      {"http://localhost:3000/dictionary", "http://localhost:3000"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.window_url);
    const AppOriginHandler handler(files.table(), row.window_url);
    EXPECT_EQ(header(get(handler, "app://localhost/"), "access-control-allow-origin"), row.origin);
    // The lone "%" is kept as text and names no file, so this answer comes from the start page
    // fallback and must carry the same origin.
    EXPECT_EQ(header(get(handler, "app://localhost/%"), "access-control-allow-origin"), row.origin);
  }
  // One URL has no scheme and the other no host, so neither yields an origin; the constructor
  // throws before any request can be served.
  EXPECT_THROW(AppOriginHandler(files.table(), "localhost"), std::invalid_argument);
  EXPECT_THROW(AppOriginHandler(files.table(), "file:///tmp/x"), std::invalid_argument);
}

TEST(AppOriginHandler, DamagedStreamPassesToTheNextCandidate) {
  // The third value marks a file that is listed but whose stream cannot be read. "/a" then moves
  // on to "/a.html". For "/b" the exact path is missing, "/b.html" is damaged and "/b/index.html"
  // is missing, so the start page answers.
  const TestTable files({
      {"/a", "<p>damaged</p>", true},
      {"/a.html", "<p>second</p>"},
      {"/b.html", "<p>damaged</p>", true},
      {"/index.html", "<p>home</p>"},
  });
  const AppOriginHandler handler(files.table(), kAppOrigin);
  EXPECT_EQ(text(get(handler, "app://localhost/a").body), "<p>second</p>");
  EXPECT_EQ(text(get(handler, "app://localhost/b").body), "<p>home</p>");
}

TEST(AppOriginHandler, NoCandidateLeftAnswers500WithPlainText) {
  // The start page is the last candidate of every request, so damaging it is what makes a total
  // miss possible.
  const TestTable files({{"/a.html", "<p>a</p>"}, {"/index.html", "<p>home</p>", true}});
  const AppOriginHandler handler(files.table(), kAppOrigin);
  for (const char* method : {"GET", "HEAD"}) {
    SCOPED_TRACE(method);
    const Response response = get(handler, "app://localhost/caf%C3/x/", method);
    // The text shows the path as resolved, not as sent: the final "/" is gone, the cut-short %C3
    // is one U+FFFD and the first "/" is removed. The length counts bytes, 25 here, of which the
    // replacement takes three.
    const std::string expected = "asset not found: caf\xEF\xBF\xBD/x";
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers,
              (HeaderFields{{"access-control-allow-origin", "app://localhost"},
                            {"content-type", "text/plain"},
                            {"content-length", std::to_string(expected.size())}}));
    EXPECT_EQ(text(response.body), expected);
  }
  // The failure belongs to the request, not the handler: a path with a readable candidate still
  // succeeds.
  EXPECT_EQ(get(handler, "app://localhost/a").status, 200);
}

TEST(AppOriginHandler, PagesAreRepairedToUtf8AndOtherBodiesPassedAsStored) {
  // The string suffix keeps the embedded NUL, which is valid UTF-8 and has to come through
  // unchanged.
  const std::string valid_page = "<!DOCTYPE html><p>\xE1\x80\x80 caf\xC3\xA9\0</p>"s;
  // Holds bytes that are invalid as UTF-8; they must survive because only a matched path ending in
  // ".html" is repaired.
  const std::string binary = "\x89PNG\r\n\x1A\n\xFF\xFE\x00\xC3"s;
  const TestTable files({
      {"/index.html", valid_page},
      {"/broken.html", "<p>caf\xE9 \xE1\x80</p>"},
      {"/image.png", binary},
  });
  const AppOriginHandler handler(files.table(), kAppOrigin);
  EXPECT_EQ(text(get(handler, "app://localhost/").body), valid_page);
  const Response repaired = get(handler, "app://localhost/broken");
  EXPECT_EQ(text(repaired.body), "<p>caf\xEF\xBF\xBD \xEF\xBF\xBD</p>");
  // The length has to be taken after the repair. The stored page is 14 bytes; E9 grows from one
  // byte to three and the cut-short E1 80 from two to three, which makes 17.
  EXPECT_EQ(header(repaired, "content-length"), std::to_string(repaired.body.size()));
  EXPECT_EQ(text(get(handler, "app://localhost/image.png").body), binary);
}

}  // namespace
}  // namespace lexivane::content
