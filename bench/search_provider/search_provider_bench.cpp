// Measures lexivane-search-provider as the desktop meets it, over the session
// bus it runs on (bench/search_provider/run.sh gives it a private one whose
// only service is the provider under test):
//  - start-up to the first answer: a GetInitialResultSet that activates the
//    provider, from the call to its reply, over several fresh starts, and the
//    provider's CPU time by then;
//  - time per GetInitialResultSet for each query, the whole round trip
//    (median, 95th percentile, max): the page benchmark's keystroke steps and
//    queries that reach each kind of hint, and bad input;
//  - the provider's PSS after an idle second from its start, after 50 calls,
//    and after 10,000 calls at once, after an idle second and after five.
// Prints one Markdown table per measure, and judges nothing.
// Usage: search_provider_bench [--quick]   (--quick: 2 starts, 5 calls a
//   query, 200 calls in all: figures to see that it runs, not to read)
#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* name = LEXIVANE_SEARCH_BUS_NAME;
constexpr const char* path = LEXIVANE_SEARCH_OBJECT_PATH;
constexpr const char* gnome = "org.gnome.Shell.SearchProvider2";

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One GetInitialResultSet; returns the number of results.
std::size_t initial_result_set(GDBusConnection* bus, const std::string& query) {
  const char* terms[] = {query.c_str(), nullptr};
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, name, path, gnome, "GetInitialResultSet", g_variant_new("(^as)", terms),
      G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
  if (reply == nullptr) {
    std::fprintf(stderr, "search_provider_bench: GetInitialResultSet(%.40s): %s\n", query.c_str(),
                 error->message);
    std::exit(1);
  }
  g_autoptr(GVariant) ids = g_variant_get_child_value(reply, 0);
  return g_variant_n_children(ids);
}

unsigned provider_pid(GDBusConnection* bus) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "GetConnectionUnixProcessID", g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  unsigned pid = 0;
  if (reply != nullptr) g_variant_get(reply, "(u)", &pid);
  return pid;
}

bool name_has_owner(GDBusConnection* bus) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      nullptr);
  gboolean owned = FALSE;
  if (reply != nullptr) g_variant_get(reply, "(b)", &owned);
  return owned;
}

// Ends the provider this benchmark started, so that the next call starts a new one.
void stop_provider(GDBusConnection* bus) {
  if (const unsigned pid = provider_pid(bus); pid != 0) kill(static_cast<pid_t>(pid), SIGTERM);
  while (name_has_owner(bus)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// User and system CPU time the process has used, in ms.
double cpu_ms(unsigned pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Fields 3 to 15 of stat(5) follow the name; utime and stime are 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's PSS and, of it, its anonymous memory and its share of mapped
// files (mostly the engine's library: counted whole when no other process maps it).
struct Pss {
  double total = -1;
  double anonymous = -1;
  double file = -1;
};

Pss pss_mib(unsigned pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  Pss pss;
  while (rollup >> key) {
    double kib = 0;
    if (key == "Pss:" || key == "Pss_Anon:" || key == "Pss_File:") {
      rollup >> kib;
      (key == "Pss:" ? pss.total : key == "Pss_Anon:" ? pss.anonymous : pss.file) = kib / 1024;
    }
    rollup.ignore(1 << 12, '\n');
  }
  return pss;
}

void print_pss(const char* when, const Pss& pss) {
  std::printf("| %s | %.1f | %.1f | %.1f |\n", when, pss.total, pss.anonymous, pss.file);
}

void idle_second() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

struct Query {
  std::string label;
  std::string text;
};

std::vector<Query> queries() {
  // The page benchmark's keystroke steps (bench/views/bench.mjs), empty queries left out.
  std::vector<Query> list;
  for (const char* step : {"a", "ab", "abc", "train", "s", "st", "က", "ကာ", "ကစ", "ၢ"}) {
    list.push_back({step, step});
  }
  // Every Karen gloss of the synthetic data holds "synthetic gloss": the
  // glosses' hints; "trainq" matches nothing: "did you mean"; "walked" a word form.
  for (const char* hint : {"synthetic", "trainq", "walked"}) list.push_back({hint, hint});
  // The start of a Karen word's Latin reading: "By sound".
  list.push_back({"kahs (by sound)", "kahs"});
  std::string paste;
  while (paste.size() < 300) paste += "light ကစၢၢ် pasted text, ";
  list.push_back({"300 characters pasted", paste});
  list.push_back({"10,000 characters", std::string(10000, 'a')});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int starts_wanted = quick ? 2 : 10;
  const int rounds = quick ? 5 : 200;
  const int endurance_calls = quick ? 200 : 10'000;
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "search_provider_bench: no session bus: %s\n", error->message);
    return 1;
  }

  std::vector<double> starts;
  std::vector<double> start_cpu;
  for (int i = 0; i < starts_wanted; ++i) {
    stop_provider(bus);
    const auto start = Clock::now();
    initial_result_set(bus, "train");
    starts.push_back(ms_since(start));
    start_cpu.push_back(cpu_ms(provider_pid(bus)));
  }
  std::printf("| start-up to first answer, %d starts | median (ms) | max (ms) |\n|---|---|---|\n",
              starts_wanted);
  std::printf("| GetInitialResultSet(\"train\") activating the provider, wall | %.1f | %.1f |\n",
              percentile(starts, 0.5), percentile(starts, 1.0));
  std::printf("| … the provider's CPU time (user + system) by then | %.0f | %.0f |\n\n",
              percentile(start_cpu, 0.5), percentile(start_cpu, 1.0));

  const unsigned pid = provider_pid(bus);
  idle_second();
  const Pss pss_idle = pss_mib(pid);

  const std::vector<Query> list = queries();
  int calls = 1;
  auto call_next = [&] { initial_result_set(bus, list[calls++ % list.size()].text); };
  while (calls < 50) call_next();
  const Pss pss_50 = pss_mib(pid);

  std::printf("| query | results | median (ms) | p95 (ms) | max (ms) |\n|---|---|---|---|---|\n");
  double worst_p95 = 0;
  for (const Query& query : list) {
    std::vector<double> times;
    std::size_t results = 0;
    for (int i = 0; i < rounds; ++i) {
      const auto start = Clock::now();
      results = initial_result_set(bus, query.text);
      times.push_back(ms_since(start));
      ++calls;
    }
    worst_p95 = std::max(worst_p95, percentile(times, 0.95));
    std::printf("| %s | %zu | %.3f | %.3f | %.3f |\n", query.label.c_str(), results,
                percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0));
  }
  std::printf("\nslowest query's p95: %.3f ms (%d calls a query)\n\n", worst_p95, rounds);

  while (calls < endurance_calls) call_next();
  const Pss pss_calls = pss_mib(pid);
  idle_second();
  const Pss pss_calls_idle = pss_mib(pid);
  for (int i = 0; i < 4; ++i) idle_second();
  const Pss pss_calls_idle_5 = pss_mib(pid);
  if (provider_pid(bus) != pid) {
    std::fprintf(stderr, "search_provider_bench: the provider started again during the run\n");
    return 1;
  }
  std::printf("| provider PSS (MiB) | all | anonymous | files |\n|---|---|---|---|\n");
  print_pss("an idle second after the first answer", pss_idle);
  print_pss("after 50 calls", pss_50);
  const std::string after = "after " + std::to_string(calls) + " calls";
  print_pss(after.c_str(), pss_calls);
  print_pss("… and an idle second", pss_calls_idle);
  print_pss("… and 5 idle seconds", pss_calls_idle_5);
  stop_provider(bus);
  return 0;
}
