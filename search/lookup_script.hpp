// The host of the lookup script: the page's own lookup modules, bundled by the
// page build as /search_provider.js, evaluated in a JavaScriptCore context of
// their own. The script answers; the host only carries C++ strings in and
// plain values out, through the one global object the script sets,
// `lexivaneSearch` (web/src/lookup/desktop_search_entry.ts).
//
// The context belongs to the thread that makes it, which must run the GLib
// main loop: JavaScriptCore ties its collector's timers to that thread's
// main context, so the heap shrinks while the loop sits idle. Every call
// runs to its end on that thread; what bounds it is the lookups' own caps on
// their input (no query is searched past a few dozen characters where the
// cost grows with it).
//
// At the boundary: a string into the script keeps its NUL characters and
// has each byte that is not UTF-8 made U+FFFD; a string out of it is valid
// UTF-8, a lone surrogate made U+FFFD (JavaScriptCore would cut the string
// there). An exception the script throws in a call is reported on standard
// error with the script's own account of it and the call answers nothing.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexivane::search {

// The script could not be evaluated or could not take its data; the message
// is JavaScriptCore's report: where, which exception, the script's message.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptResult {
  std::string id;
  bool exact = false;  // the query is the entry's own key or text
};

struct ScriptMeta {
  std::string id;
  std::string name;
  std::string description;
};

class LookupScript {
 public:
  // Evaluates `source` in a new context; `uri` names it in reports. Throws
  // ScriptError when it throws, or sets no `lexivaneSearch` object.
  LookupScript(std::string_view source, const std::string& uri);
  ~LookupScript();
  LookupScript(const LookupScript&) = delete;
  LookupScript& operator=(const LookupScript&) = delete;

  // Hands the script the data files' JSON text. Throws ScriptError.
  void load(std::string_view english_json, std::string_view karen_json,
            std::string_view word_forms_json);

  // One step of making the script's indexes ready ahead of the queries that
  // need them; false once there is nothing left to do (or the step threw).
  bool prepare();

  // The answer for the terms the desktop sent, in order.
  std::vector<ScriptResult> results(std::span<const std::string> terms);

  // What to show for each id, one entry per id: nothing for an id that names no entry.
  std::vector<std::optional<ScriptMeta>> metas(std::span<const std::string> ids);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace lexivane::search
