// lexivane-search-provider: answers the desktop's search (GNOME Shell's
// overview, KDE's KRunner) from the dictionary compiled into this program.
// The bus starts it on the first call; it decodes the two lookup files and
// the word-form table once, on a thread of its own while it takes its bus name, and exits after a
// minute without calls.
#include <gio/gio.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "content/asset_table.hpp"
#include "lookup/dictionary.hpp"
#include "search/search_service.hpp"

namespace {

using lexivane::lookup::DataError;
using lexivane::lookup::Dictionary;
using lexivane::search::SearchData;
using lexivane::search::SearchService;

struct Decoded {
  SearchService* service;
  std::unique_ptr<SearchData> data;
  std::string error;
};

std::string read_asset(std::string_view path) {
  const auto bytes = lexivane::content::embedded_asset_table().read(path);
  if (!bytes) throw DataError(std::string(path) + ": not in the compiled-in table");
  return std::string(bytes->begin(), bytes->end());
}

std::unique_ptr<SearchData> decode_data() {
  auto data = std::make_unique<SearchData>(
      Dictionary::decode(read_asset("/cenglishtokaren.json"), read_asset("/karentoenglish.json")),
      read_asset("/word_forms.json"));
  // The JSON documents are gone; hand their pages back instead of keeping them.
  malloc_trim(0);
  return data;
}

gboolean deliver(void* data) {
  std::unique_ptr<Decoded> decoded(static_cast<Decoded*>(data));
  if (decoded->data) {
    decoded->service->set_data(std::move(decoded->data));
  } else {
    decoded->service->fail(decoded->error);
  }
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

  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  SearchService service(loop, LEXIVANE_APP_ID ".desktop", LEXIVANE_APP_ID,
                        static_cast<unsigned>(idle_timeout_ms));
  std::thread decoder([&service, decode_delay_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(decode_delay_ms));
    auto decoded = std::make_unique<Decoded>();
    decoded->service = &service;
    try {
      decoded->data = decode_data();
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
