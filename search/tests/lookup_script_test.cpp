/*
 * Runs LookupScript against small scripts written here instead of the page's bundle, so each test
 * controls what the script returns or throws. The first test follows strings both ways across the
 * boundary. The second makes single calls fail and checks the report on standard error, the empty
 * answer and that the script still works afterwards. The third covers failures that throw
 * ScriptError, in the constructor and in load().
 */
#include "search/lookup_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivane::search {
namespace {

using namespace std::string_literals;

// Echoes what it is given: a result per term, its id the term itself; a meta
// per id whose name lists the UTF-16 units the script saw. "lone" names a
// record whose text holds a lone surrogate, "none" no record.
constexpr const char* echo_script = R"js(
const units = (text) =>
  Array.from(text, (c) => c.charCodeAt(0).toString(16).padStart(4, '0')).join(' ');
globalThis.lexivaneSearch = {
  load(english, karen, forms) { this.files = [english, karen, forms]; },
  prepare() { return false; },
  results(terms) { return terms.map((term) => ({ id: term, exact: term === 'exact' })); },
  metas(ids) {
    return ids.map((id) => id === 'none' ? null
      : id === 'lone' ? { id, name: 'a\uD800b', description: '\uDC00' }
      : id === 'files' ? { id, name: this.files.map(units).join(' | '), description: '' }
      : { id, name: units(id), description: '' });
  },
};
)js";

std::vector<std::string> ids_of(const std::vector<ScriptResult>& results) {
  std::vector<std::string> ids;
  for (const ScriptResult& result : results) ids.push_back(result.id);
  return ids;
}

TEST(LookupScript, StringsCrossTheBoundaryWhole) {
  LookupScript script(echo_script, "test:echo.js");
  struct Case {
    std::string in;
    std::string units;  // what the script sees
    std::string back;   // what comes back out
  };
  // The Karen case is 15 bytes but five UTF-16 units. The split literal keeps "b" out of the \xff
  // escape, which would otherwise read it as a hex digit. "\xe1\x80" is a three-byte character
  // missing its last byte, and both bytes are replaced separately. An empty term still yields a
  // result.
  const Case cases[] = {
      {"light", "006c 0069 0067 0068 0074", "light"},
      {"ကစၢၢ်", "1000 1005 1062 1062 103a", "ကစၢၢ်"},
      {"a\0b"s, "0061 0000 0062", "a\0b"s},
      // A byte that begins no character is one U+FFFD; the rest is kept.
      {"a\xff"
       "b",
       "0061 fffd 0062", "a\uFFFDb"},
      {"\xe1\x80", "fffd fffd", "\uFFFD\uFFFD"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // The same input goes through both calls: results() echoes it for the way back, metas() spells
    // out the units the script received.
    const std::vector<std::string> terms = {c.in};
    EXPECT_EQ(ids_of(script.results(terms)), std::vector<std::string>{c.back});
    const auto metas = script.metas(terms);
    ASSERT_EQ(metas.size(), 1u);
    ASSERT_TRUE(metas[0].has_value());
    EXPECT_EQ(metas[0]->name, c.units);
  }
  // A lone surrogate coming back is U+FFFD, not the end of the string.
  const auto lone = script.metas(std::vector<std::string>{"lone", "none"});
  ASSERT_EQ(lone.size(), 2u);
  EXPECT_EQ(lone[0]->name, "a\uFFFDb");
  EXPECT_EQ(lone[0]->description, "\uFFFD");
  EXPECT_FALSE(lone[1].has_value());

  EXPECT_TRUE(script.results(std::vector<std::string>{"exact"}).front().exact);
  EXPECT_TRUE(script.results({}).empty());

  // The `s` suffix keeps the text after the NUL, which a plain literal would lose on conversion to
  // string_view. The files arrive as strings, unparsed: "[1]" is seen as 005b 0031 005d.
  script.load("[1]", "a\0b"s, "\xff");
  const auto files = script.metas(std::vector<std::string>{"files"});
  EXPECT_EQ(files[0]->name, "005b 0031 005d | 0061 0000 0062 | fffd");
}

// What the script throws, and answers of the wrong shape, are reported and
// answered with nothing; the next call is answered as ever.
TEST(LookupScript, FailuresInACallAnswerNothing) {
  LookupScript script(R"js(
globalThis.lexivaneSearch = {
  prepare() { throw new RangeError('index too big'); },
  results(terms) {
    if (terms[0] === 'throw') null.field;
    if (terms[0] === 'shape') return 'not a list';
    if (terms[0] === 'id') return [{ id: 7 }];
    return [{ id: 'en:' + terms[0], exact: false }];
  },
  metas(ids) { return ids[0] === 'short' ? [] : ids.map(() => { throw new Error('no meta'); }); },
};
)js",
                      "test:failing.js");
  struct Case {
    std::string term;
    std::string reported;
  };
  // The first case throws inside the script. The other two return normally and are refused by the
  // host, which does not turn the number 7 into a string id.
  const Case cases[] = {
      {"throw", "failed in results: test:failing.js:5:"},
      {"shape", "failed in results: results returned no array"},
      {"id", "failed in results: id is not a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(script.results(std::vector<std::string>{c.term}).empty());
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("lexivane-search-provider: the lookup script " + c.reported),
              std::string::npos)
        << reported;
    // The same context has to answer a good query straight after each failure.
    EXPECT_EQ(ids_of(script.results(std::vector<std::string>{"light"})),
              std::vector<std::string>{"en:light"});
  }
  testing::internal::CaptureStderr();
  // A step that throws answers false, as finished work does, so SearchService stops scheduling
  // steps instead of repeating the failing one.
  EXPECT_FALSE(script.prepare());
  // Two ids must give two entries even when metas throws or, as with "short", returns a list of
  // the wrong length: answer_match indexes the list by result position.
  EXPECT_EQ(script.metas(std::vector<std::string>{"a", "b"}).size(), 2u);
  EXPECT_EQ(script.metas(std::vector<std::string>{"short", "b"}).size(), 2u);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("failed in prepare: test:failing.js:3:"), std::string::npos) << reported;
  EXPECT_NE(reported.find("RangeError: index too big"), std::string::npos) << reported;
  EXPECT_NE(reported.find("failed in metas: test:failing.js:10:"), std::string::npos) << reported;
}

TEST(LookupScript, AScriptThatCannotServeIsRefused) {
  struct Case {
    std::string source;
    std::string message;
  };
  // The first source breaks off on its second line, hence the 2 in its report. The last one runs
  // without error but leaves the expected global unset.
  const Case cases[] = {
      {"globalThis.lexivaneSearch = {\n  results( {}", "test:bad.js:2 SyntaxError"},
      {"throw new Error('no data')", "test:bad.js:1:"},
      {"globalThis.somethingElse = {}", "test:bad.js sets no lexivaneSearch object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      LookupScript script(c.source, "test:bad.js");
      // Reached only if the constructor accepts the source. An exception of another type is not
      // caught here and fails the test too.
      ADD_FAILURE() << "evaluated";
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // An object with nothing but load passes the constructor. Unlike a failure in results, one in
  // load reaches the caller as an exception: "[" is cut-off JSON, so JSON.parse throws.
  LookupScript script("globalThis.lexivaneSearch = { load(e) { JSON.parse(e); } };",
                      "test:load.js");
  EXPECT_THROW(script.load("[", "[]", "{}"), ScriptError);
}

}  // namespace
}  // namespace lexivane::search
