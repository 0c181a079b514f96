// lexivane-search-provider: answers the desktop's search (GNOME Shell's
// overview, KDE's KRunner) from the dictionary compiled into this program.
// The bus starts it on the first call. The main thread evaluates the lookup
// script, then takes the bus name while a thread of its own decodes the data
// files from the table; the script takes the data on the main thread, where
// it answers every call. It exits after a minute without calls.
#include <gio/gio.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "content/asset_table.hpp"
#include "search/lookup_script.hpp"
#include "search/search_service.hpp"

namespace {

using lexivane::search::LookupScript;
using lexivane::search::ScriptError;
using lexivane::search::SearchService;

// The page build's paths (web/src/site.ts, web/build/paths.ts).
constexpr std::string_view script_path = "/search_provider.js";
constexpr std::string_view english_path = "/cenglishtokaren.json";
constexpr std::string_view karen_path = "/karentoenglish.json";
constexpr std::string_view word_forms_path = "/word_forms.json";

// Where reports of the script's exceptions say it comes from.
constexpr const char* script_uri = "app://localhost/search_provider.js";

struct Decoded {
  SearchService* service;
  std::unique_ptr<LookupScript>* script;
  std::string english;
  std::string karen;
  std::string word_forms;
  std::string error;
};

std::string read_asset(std::string_view path) {
  const auto bytes = lexivane::content::embedded_asset_table().read(path);
  if (!bytes) throw std::runtime_error(std::string(path) + ": not in the compiled-in table");
  return std::string(bytes->begin(), bytes->end());
}

// On the main thread: the script takes the decoded files, which are then dropped.
gboolean deliver(void* data) {
  std::unique_ptr<Decoded> decoded(static_cast<Decoded*>(data));
  SearchService* service = decoded->service;
  std::string error = std::move(decoded->error);
  if (error.empty()) {
    try {
      (*decoded->script)->load(decoded->english, decoded->karen, decoded->word_forms);
    } catch (const ScriptError& failure) {
      error = std::string("the lookup script cannot take the data: ") + failure.what();
    }
  }
  std::unique_ptr<LookupScript> script = std::move(*decoded->script);
  decoded.reset();
  if (!error.empty()) {
    service->fail(error);
    return G_SOURCE_REMOVE;
  }
  // The files' text is gone; hand its pages back instead of keeping them.
  malloc_trim(0);
  service->set_script(std::move(script));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  int idle_timeout_ms = 60'000;
  int decode_delay_ms = 0;
  const GOptionEntry entries[] = {
      {"idle-timeout", 0, 0, G_OPTION_ARG_INT, &idle_timeout_ms,
       "Exit after this many milliseconds without a call (default 60000)", "MS"},
      {"decode-delay", 0, G_OPTION_FLAG_HIDDEN, G_OPTION_ARG_INT, &decode_delay_ms,
       "Wait this many milliseconds before decoding the data (for tests)", "MS"},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) options =
      g_option_context_new("- answer the desktop's search from the Lexivane dictionary");
  g_option_context_add_main_entries(options, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(options, &argc, &argv, &error) || argc > 1 || idle_timeout_ms <= 0 ||
      decode_delay_ms < 0) {
    std::fprintf(stderr, "lexivane-search-provider: %s\n",
                 error != nullptr ? error->message
                 : argc > 1       ? "takes no arguments besides its options"
                                  : "--idle-timeout must be positive, --decode-delay not negative");
    return 2;
  }

  // The script is evaluated here, on the thread that runs the loop: its
  // context belongs to this thread from now on.
  std::unique_ptr<LookupScript> script;
  try {
    script = std::make_unique<LookupScript>(read_asset(script_path), script_uri);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "lexivane-search-provider: %s\n", failure.what());
    return 1;
  }

  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  SearchService service(loop, LEXIVANE_APP_ID ".desktop", LEXIVANE_APP_ID,
                        static_cast<unsigned>(idle_timeout_ms));
  std::thread decoder([&service, &script, decode_delay_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(decode_delay_ms));
    auto decoded = std::make_unique<Decoded>();
    decoded->service = &service;
    decoded->script = &script;
    try {
      decoded->english = read_asset(english_path);
      decoded->karen = read_asset(karen_path);
      decoded->word_forms = read_asset(word_forms_path);
    } catch (const std::exception& failure) {
      decoded->error = failure.what();
    }
    g_idle_add(deliver, decoded.release());
  });
  service.start();
  g_main_loop_run(loop);
  decoder.join();
  service.finish();
  return service.exit_status();
}
