// webkit_floor: the floor of start-up time and memory that WebKitGTK 4.1 sets
// by itself. A bare GTK window of 1000 x 900 with one web view that loads a
// trivial page from a custom scheme (app://localhost/), nothing else: no menu,
// no asset table, no page script. Prints the rendering mode in effect and the
// wall-clock time of the first load-finished, so a harness can set it against
// the time it started the process.
//
//   webkit_floor [--mode=default|never|always|on-demand]
//                [--cache-model=web-browser|document-viewer|document-browser]
//                [--memory-limit=MB [--memory-thresholds=C,S] [--memory-poll=S]]
//                [--page=DIR] [--marks=marks.js] [--commands]
//
// The rendering mode can also come from WEBKIT_FLOOR_MODE; "default" leaves
// the engine's own setting. --page serves the files of DIR instead of the
// trivial page (with "/x" -> "/x.html" -> "/x/index.html" -> "/index.html"),
// to try the engine's levers on a real page build. --marks injects the page
// marks script; --commands answers the harness's commands on standard input
// (see bench/startup/page_driver.hpp). The process ends when its window is
// closed, on "quit", or on SIGTERM.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bench/startup/page_driver.hpp"

namespace {

using lexivane::bench::say;

constexpr const char* kTrivialPage =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>floor</title></head>"
    "<body><p>floor</p></body></html>";

struct Options {
  std::string mode = "default";
  std::optional<WebKitCacheModel> cache_model;
  guint memory_limit_mb = 0;
  // The engine's memory-pressure thresholds (fractions of the limit) and how
  // often it measures, when given; otherwise its own.
  std::optional<std::pair<double, double>> memory_thresholds;
  std::optional<double> memory_poll_s;
  std::string page_dir;
  std::string marks;
  bool commands = false;
};

[[noreturn]] void usage(const std::string& problem) {
  std::fprintf(
      problem.empty() ? stdout : stderr,
      "%s%susage: webkit_floor [--mode=default|never|always|on-demand] "
      "[--cache-model=web-browser|document-viewer|document-browser] [--memory-limit=MB "
      "[--memory-thresholds=C,S] [--memory-poll=S]] [--page=DIR] "
      "[--marks=FILE] [--commands]\n",
      problem.empty() ? "" : "webkit_floor: ", problem.empty() ? "" : (problem + "\n").c_str());
  std::exit(problem.empty() ? 0 : 2);
}

Options parse(int argc, char** argv) {
  Options o;
  if (const char* env = std::getenv("WEBKIT_FLOOR_MODE"); env && *env) o.mode = env;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view name) -> std::optional<std::string> {
      if (arg.substr(0, name.size()) != name) return std::nullopt;
      return std::string(arg.substr(name.size()));
    };
    if (auto v = value("--mode=")) {
      o.mode = *v;
    } else if (auto c = value("--cache-model=")) {
      if (*c == "web-browser")
        o.cache_model = WEBKIT_CACHE_MODEL_WEB_BROWSER;
      else if (*c == "document-viewer")
        o.cache_model = WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER;
      else if (*c == "document-browser")
        o.cache_model = WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER;
      else
        usage("unknown cache model '" + *c + "'");
    } else if (auto m = value("--memory-limit=")) {
      o.memory_limit_mb = static_cast<guint>(std::strtoul(m->c_str(), nullptr, 10));
      if (o.memory_limit_mb == 0) usage("bad memory limit '" + *m + "'");
    } else if (auto t = value("--memory-thresholds=")) {
      double conservative = 0, strict = 0;
      if (std::sscanf(t->c_str(), "%lf,%lf", &conservative, &strict) != 2 || conservative <= 0 ||
          strict <= conservative || strict >= 1)
        usage("bad memory thresholds '" + *t + "' (two fractions, the first smaller)");
      o.memory_thresholds = std::pair{conservative, strict};
    } else if (auto p = value("--memory-poll=")) {
      o.memory_poll_s = std::strtod(p->c_str(), nullptr);
      if (*o.memory_poll_s <= 0) usage("bad memory poll interval '" + *p + "'");
    } else if (auto d = value("--page=")) {
      o.page_dir = *d;
    } else if (auto s = value("--marks=")) {
      o.marks = *s;
    } else if (arg == "--help") {
      usage("");
    } else if (arg == "--commands") {
      o.commands = true;
    } else {
      usage("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (o.mode != "default" && o.mode != "never" && o.mode != "always" && o.mode != "on-demand")
    usage("unknown rendering mode '" + o.mode + "'");
  return o;
}

void answer(WebKitURISchemeRequest* request, GBytes* body, const char* type) {
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(body);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_content_type(response, type);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

// A file of the page directory, with the fallbacks of the app origin.
std::optional<std::string> find_file(const std::string& dir, std::string path) {
  if (path.empty() || path.back() == '/') path += "index.html";
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (candidate.find("..") != std::string::npos) continue;
    const std::string file = dir + candidate;
    if (g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR)) return file;
  }
  return std::nullopt;
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* options = static_cast<const Options*>(data);
  if (options->page_dir.empty()) {
    g_autoptr(GBytes) body =
        g_bytes_new_static(kTrivialPage, std::char_traits<char>::length(kTrivialPage));
    answer(request, body, "text/html");
    return;
  }
  const auto file = find_file(options->page_dir, webkit_uri_scheme_request_get_path(request));
  gchar* contents = nullptr;
  gsize length = 0;
  if (!file || !g_file_get_contents(file->c_str(), &contents, &length, nullptr)) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  g_autoptr(GBytes) body = g_bytes_new_take(contents, length);
  g_autofree char* type = g_content_type_guess(file->c_str(), nullptr, 0, nullptr);
  g_autofree char* mime = g_content_type_get_mime_type(type);
  answer(request, body, mime ? mime : "application/octet-stream");
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  static bool reported = false;
  if (event != WEBKIT_LOAD_FINISHED || reported) return;
  reported = true;
  say("loaded " + std::to_string(lexivane::bench::epoch_ms()));
}

}  // namespace

int main(int argc, char** argv) {
  static const Options options = parse(argc, argv);
  gtk_init(nullptr, nullptr);

  WebKitWebContext* context = nullptr;
  if (options.memory_limit_mb > 0) {
    // The web process takes its settings from its context, the network
    // process from the data manager's, set before it starts.
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, options.memory_limit_mb);
    if (options.memory_thresholds) {
      webkit_memory_pressure_settings_set_conservative_threshold(settings,
                                                                 options.memory_thresholds->first);
      webkit_memory_pressure_settings_set_strict_threshold(settings,
                                                           options.memory_thresholds->second);
    }
    if (options.memory_poll_s)
      webkit_memory_pressure_settings_set_poll_interval(settings, *options.memory_poll_s);
    webkit_website_data_manager_set_memory_pressure_settings(settings);
    context = WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", settings, nullptr));
    webkit_memory_pressure_settings_free(settings);
  } else {
    context = webkit_web_context_get_default();
  }
  if (options.cache_model) webkit_web_context_set_cache_model(context, *options.cache_model);
  webkit_web_context_register_uri_scheme(context, "app", on_request, const_cast<Options*>(&options),
                                         nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1000, 900);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  if (options.mode == "never") {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  } else if (options.mode == "always") {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  } else if (options.mode == "on-demand") {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND);
  }
  say("mode " +
      lexivane::bench::mode_name(webkit_settings_get_hardware_acceleration_policy(settings)));
  if (!options.marks.empty()) lexivane::bench::attach_marks(view, options.marks);
  if (options.commands) lexivane::bench::listen_for_commands(view, [] { gtk_main_quit(); });

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, "app://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
