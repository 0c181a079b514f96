/*
 * Links a measured web view to a harness that talks in text lines. Page marks arrive as script
 * messages and leave through say, while commands come from standard input, run as asynchronous
 * calls in the page and are answered by on_reply. One Commands object joins on_input and on_reply,
 * and its pending field holds them to one page call at a time. attach_marks has to run before the
 * page's document is made, or the marks script misses that load.
 */
#include "bench/startup/page_driver.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lexivane::bench {

namespace {

struct Commands {
  WebKitWebView* view;
  std::function<void()> quit;
  // Empty means that no page call is running; on_input refuses a new page command until on_reply
  // has cleared it.
  std::string pending;  // the command whose reply is awaited
};

// Page functions of window.__bench that the commands call.
std::string page_call(std::string_view command, std::string_view argument) {
  // Each text is the body of an async function, so the value it returns is what on_reply receives.
  if (command == "switch") return "return await window.__bench.switchOnce();";
  if (command == "parsed")
    return "return await window.__bench.requestToParsed(['/cenglishtokaren.json', "
           "'/karentoenglish.json', "
           "'/dictionary.json'], 5);";
  // The argument goes into the call unchanged, so it has to be a JavaScript expression: '/a.json'
  // with its quotes gives reachable('/a.json').
  if (command == "reachable")
    return "return await window.__bench.reachable(" + std::string(argument) + ");";
  // An empty body tells on_input that the command is unknown.
  return {};
}

void on_reply(GObject* object, GAsyncResult* result, gpointer data) {
  auto* commands = static_cast<Commands*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value = webkit_web_view_call_async_javascript_function_finish(
      WEBKIT_WEB_VIEW(object), result, &error);
  std::string text;
  if (value) {
    g_autofree char* json = jsc_value_to_json(value, 0);
    // A result without a JSON form is printed as null, which keeps the reply line complete.
    text = json ? json : "null";
  } else {
    text = std::string("{\"error\":\"") + (error ? error->message : "no value") + "\"}";
  }
  // Printed before pending is cleared, because the reply takes its command name from there.
  say("reply " + commands->pending + " " + text);
  commands->pending.clear();
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* commands = static_cast<Commands*>(data);
  g_autofree char* line = nullptr;
  gsize length = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
  // No whole line has arrived yet; the watch stays and a later call reads it.
  if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
  // End of input and read errors both end the program, so it does not outlive its harness.
  if (status != G_IO_STATUS_NORMAL) {
    commands->quit();
    return G_SOURCE_REMOVE;
  }
  std::string text(line, length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t space = text.find(' ');
  const std::string command = text.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : text.substr(space + 1);
  // Handled before the pending check, so quit works even while a page call is running.
  if (command == "quit") {
    commands->quit();
    return G_SOURCE_REMOVE;
  }
  const std::string body = page_call(command, argument);
  if (body.empty() || !commands->pending.empty()) {
    say("reply " + command + " {\"error\":\"unknown or overlapping command\"}");
    return G_SOURCE_CONTINUE;
  }
  commands->pending = command;
  webkit_web_view_call_async_javascript_function(commands->view, body.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, on_reply, commands);
  return G_SOURCE_CONTINUE;
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  // {"name":..., "time":..., ...}: printed as "mark NAME TIME JSON".
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // The page posts its mark as JSON text, which is parsed for the name and time and also printed
  // unchanged at the end of the line.
  g_autofree char* text = jsc_value_to_string(value);
  g_autoptr(JSCValue) parsed = jsc_value_new_from_json(jsc_value_get_context(value), text);
  g_autoptr(JSCValue) name = jsc_value_object_get_property(parsed, "name");
  g_autoptr(JSCValue) time = jsc_value_object_get_property(parsed, "time");
  g_autofree char* name_text = jsc_value_to_string(name);
  // The cast drops the fraction of the time: 1234.7 is printed as 1234.
  say("mark " + std::string(name_text) + " " +
      std::to_string(static_cast<long long>(jsc_value_to_double(time))) + " " + text);
}

}  // namespace

long long epoch_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Output to a pipe is block-buffered, so without the flush the harness would wait for lines
  // still held here.
  std::fflush(stdout);
}

std::string mode_name(WebKitHardwareAccelerationPolicy policy) {
  switch (policy) {
    case WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER:
      return "never";
    case WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS:
      return "always";
    case WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND:
      return "on-demand";
  }
  return "unknown";
}

void attach_marks(WebKitWebView* view, const std::string& script_path) {
  g_autofree char* source = nullptr;
  g_autoptr(GError) error = nullptr;
  if (!g_file_get_contents(script_path.c_str(), &source, nullptr, &error)) {
    std::fprintf(stderr, "cannot read the marks script %s: %s\n", script_path.c_str(),
                 error->message);
    std::exit(2);
  }
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // Connected before the handler name is registered, so no early message is lost; the detail after
  // "::" must equal that name.
  g_signal_connect(manager, "script-message-received::bench", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(manager, "bench");
}

void listen_for_commands(WebKitWebView* view, std::function<void()> quit) {
  auto* commands = new Commands{view, std::move(quit), {}};  // lives as long as the process
  GIOChannel* channel = g_io_channel_unix_new(0);
  // Without this flag, reading a half-sent line would block the main loop and freeze the view
  // being measured.
  g_io_channel_set_flags(channel, G_IO_FLAG_NONBLOCK, nullptr);
  g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input,
                 commands);
}

}  // namespace lexivane::bench
