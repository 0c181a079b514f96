// JavaScriptCore's GLib API only: values are JSCValue wrappers, owned through
// g_autoptr, and every call into the script is followed by a look at the
// context's exception.
#include "search/lookup_script.hpp"

#include <jsc/jsc.h>

#include <algorithm>
#include <cstdio>

namespace lexivane::search {

struct LookupScript::Context {
  JSCContext* context = nullptr;
  JSCValue* api = nullptr;  // the script's `lexivaneSearch`

  ~Context() {
    g_clear_object(&api);
    g_clear_object(&context);
  }
};

namespace {

constexpr const char* api_name = "lexivaneSearch";

bool is_utf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

// `text` with every NUL kept and every byte that begins no UTF-8 character
// made U+FFFD (JavaScriptCore makes a string with such a byte empty).
std::string repaired_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  while (!text.empty()) {
    const char* bad = nullptr;
    if (g_utf8_validate_len(text.data(), text.size(), &bad)) {
      out.append(text);
      break;
    }
    const std::size_t good = static_cast<std::size_t>(bad - text.data());
    out.append(text.substr(0, good));
    if (*bad == '\0') {
      out.push_back('\0');
    } else {
      out.append("\xEF\xBF\xBD");
    }
    text.remove_prefix(good + 1);
  }
  return out;
}

JSCValue* new_string(JSCContext* context, std::string_view text) {
  std::string repaired;
  if (!is_utf8(text)) {
    repaired = repaired_utf8(text);
    text = repaired;
  }
  // JavaScriptCore copies the text into its own string at once.
  g_autoptr(GBytes) bytes = g_bytes_new_static(text.data(), text.size());
  return jsc_value_new_string_from_bytes(context, bytes);
}

JSCValue* new_string_array(JSCContext* context, std::span<const std::string> texts) {
  JSCValue* array = jsc_value_new_array(context, G_TYPE_NONE);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    g_autoptr(JSCValue) item = new_string(context, texts[i]);
    jsc_value_object_set_property_at_index(array, static_cast<guint>(i), item);
  }
  return array;
}

// Turns the exception the last call left in the context, if any, into a ScriptError.
void throw_pending(JSCContext* context) {
  JSCException* exception = jsc_context_get_exception(context);
  if (exception == nullptr) return;
  g_autofree char* report = jsc_exception_report(exception);
  std::string message = report != nullptr ? report : jsc_exception_get_message(exception);
  jsc_context_clear_exception(context);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  throw ScriptError(message);
}

// A string the script gave, as valid UTF-8.
std::string text_of(JSCContext* context, JSCValue* value, const char* what) {
  if (!jsc_value_is_string(value)) throw ScriptError(std::string(what) + " is not a string");
  g_autoptr(JSCValue) well_formed =
      jsc_value_object_invoke_method(value, "toWellFormed", G_TYPE_NONE);
  throw_pending(context);
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(well_formed);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  const std::string_view text(data != nullptr ? data : "", size);
  return is_utf8(text) ? std::string(text) : repaired_utf8(text);
}

std::string string_property(JSCContext* context, JSCValue* object, const char* name) {
  g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
  throw_pending(context);
  return text_of(context, value, name);
}

// The items of an array the script returned.
std::vector<JSCValue*> items_of(JSCContext* context, JSCValue* array, const char* what) {
  if (!jsc_value_is_array(array)) throw ScriptError(std::string(what) + " returned no array");
  g_autoptr(JSCValue) length = jsc_value_object_get_property(array, "length");
  const int count = jsc_value_to_int32(length);
  std::vector<JSCValue*> items;
  items.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    items.push_back(jsc_value_object_get_property_at_index(array, static_cast<guint>(i)));
  }
  throw_pending(context);
  return items;
}

// Calls the script's `method` with `texts` as one array of strings and returns
// the items of the array it answers (each to be released).
std::vector<JSCValue*> call_with_texts(JSCContext* context, JSCValue* api, const char* method,
                                       std::span<const std::string> texts) {
  g_autoptr(JSCValue) argument = new_string_array(context, texts);
  g_autoptr(JSCValue) answer =
      jsc_value_object_invoke_method(api, method, JSC_TYPE_VALUE, argument, G_TYPE_NONE);
  throw_pending(context);
  return items_of(context, answer, method);
}

void release(std::vector<JSCValue*>& values) {
  for (JSCValue* value : values) g_object_unref(value);
  values.clear();
}

void report(const char* call, const ScriptError& error) {
  std::fprintf(stderr, "lexivane-search-provider: the lookup script failed in %s: %s\n", call,
               error.what());
}

}  // namespace

LookupScript::LookupScript(std::string_view source, const std::string& uri)
    : context_(std::make_unique<Context>()) {
  // The engine's options hold for the process and are read when its first
  // context is made. Its optimising tiers (DFG, and FTL over it) answer in
  // two thirds of the time, but the calls are short and well within their
  // goal, and with them the process held 5-20 MB more at the dictionary's
  // size and some 130 MB more at ten times it after 10,000 calls
  // (bench/search_provider): the interpreter and the baseline compiler stay.
  static const bool configured = jsc_options_set_boolean(JSC_OPTIONS_USE_DFG, FALSE);
  (void)configured;
  JSCContext* context = context_->context = jsc_context_new();
  g_autoptr(JSCValue) evaluated = jsc_context_evaluate_with_source_uri(
      context, source.data(), static_cast<gssize>(source.size()), uri.c_str(), 1);
  throw_pending(context);
  context_->api = jsc_context_get_value(context, api_name);
  if (!jsc_value_is_object(context_->api)) {
    throw ScriptError(uri + " sets no " + api_name + " object");
  }
}

LookupScript::~LookupScript() = default;

void LookupScript::load(std::string_view english_json, std::string_view karen_json,
                        std::string_view word_forms_json) {
  JSCContext* context = context_->context;
  g_autoptr(JSCValue) english = new_string(context, english_json);
  g_autoptr(JSCValue) karen = new_string(context, karen_json);
  g_autoptr(JSCValue) forms = new_string(context, word_forms_json);
  g_autoptr(JSCValue) loaded =
      jsc_value_object_invoke_method(context_->api, "load", JSC_TYPE_VALUE, english, JSC_TYPE_VALUE,
                                     karen, JSC_TYPE_VALUE, forms, G_TYPE_NONE);
  throw_pending(context);
}

bool LookupScript::prepare() {
  JSCContext* context = context_->context;
  try {
    g_autoptr(JSCValue) more =
        jsc_value_object_invoke_method(context_->api, "prepare", G_TYPE_NONE);
    throw_pending(context);
    return jsc_value_to_boolean(more);
  } catch (const ScriptError& error) {
    report("prepare", error);
    return false;
  }
}

std::vector<ScriptResult> LookupScript::results(std::span<const std::string> terms) {
  JSCContext* context = context_->context;
  std::vector<JSCValue*> items;
  try {
    items = call_with_texts(context, context_->api, "results", terms);
    std::vector<ScriptResult> results;
    for (JSCValue* item : items) {
      if (!jsc_value_is_object(item)) throw ScriptError("a result is not an object");
      g_autoptr(JSCValue) exact = jsc_value_object_get_property(item, "exact");
      throw_pending(context);
      results.push_back({string_property(context, item, "id"), jsc_value_to_boolean(exact) != 0});
    }
    release(items);
    return results;
  } catch (const ScriptError& error) {
    release(items);
    report("results", error);
    return {};
  }
}

std::vector<std::optional<ScriptMeta>> LookupScript::metas(std::span<const std::string> ids) {
  JSCContext* context = context_->context;
  std::vector<JSCValue*> items;
  try {
    items = call_with_texts(context, context_->api, "metas", ids);
    std::vector<std::optional<ScriptMeta>> metas;
    for (JSCValue* item : items) {
      if (jsc_value_is_null(item) || jsc_value_is_undefined(item)) {
        metas.emplace_back();
        continue;
      }
      if (!jsc_value_is_object(item)) throw ScriptError("a meta is neither an object nor null");
      metas.push_back(ScriptMeta{string_property(context, item, "id"),
                                 string_property(context, item, "name"),
                                 string_property(context, item, "description")});
    }
    release(items);
    // One entry per id, whatever the script returned: the desktop keeps the places.
    metas.resize(ids.size());
    return metas;
  } catch (const ScriptError& error) {
    release(items);
    report("metas", error);
    return std::vector<std::optional<ScriptMeta>>(ids.size());
  }
}

}  // namespace lexivane::search
