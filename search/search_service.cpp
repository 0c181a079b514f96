// Method calls are answered on the main thread, where the lookup script
// runs; the only other thread is the one decoding the data at start, which
// hands its result over through the main context.
#include "search/search_service.hpp"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "search/desktop_launch.hpp"
#include "search/krunner1_interface.h"
#include "search/search_provider2_interface.h"

namespace lexivane::search {
namespace {

// KRunner's match types.
constexpr int krunner_exact_match = 100;
constexpr int krunner_possible_match = 30;

constexpr const char* gnome_interface = "org.gnome.Shell.SearchProvider2";
constexpr const char* krunner_interface = "org.kde.krunner1";

// Copies each string out of an array-of-strings variant, so the result outlives it.
// g_variant_get_strv allocates just the pointer array, which g_autofree releases; the characters
// still belong to the variant. An empty array gives an empty vector.
std::vector<std::string> strings_of(GVariant* strings) {
  gsize count = 0;
  g_autofree const char** strv = g_variant_get_strv(strings, &count);
  return std::vector<std::string>(strv, strv + count);
}

}  // namespace

// The loop is borrowed without a reference, so it must outlive the service: stop() quits it.
SearchService::SearchService(GMainLoop* loop, std::string desktop_id, std::string icon_name,
                             unsigned idle_timeout_ms)
    : loop_(loop),
      desktop_id_(std::move(desktop_id)),
      icon_name_(std::move(icon_name)),
      idle_timeout_ms_(idle_timeout_ms) {
  g_autoptr(GIcon) icon = g_themed_icon_new(icon_name_.c_str());
  // g_icon_serialize hands back a full reference, not a floating one. That is why answer_metas can
  // add the same variant to many builders, each taking its own reference, and the destructor
  // releases this one.
  icon_ = g_icon_serialize(icon);
}

// Calls still waiting are released here without an answer. Both sources and the name's callbacks
// carry a bare `this`, so each one still active has to be removed before the object goes.
SearchService::~SearchService() {
  for (GDBusMethodInvocation* invocation : waiting_) g_object_unref(invocation);
  if (idle_source_ != 0) g_source_remove(idle_source_);
  if (prepare_source_ != 0) g_source_remove(prepare_source_);
  if (owner_id_ != 0) g_bus_unown_name(owner_id_);
  if (connection_ != nullptr) g_object_unref(connection_);
  g_variant_unref(icon_);
}

void SearchService::start() {
  // Returns at once; the callbacks come later from the main loop. With DO_NOT_QUEUE a name held by
  // another process is reported through on_name_lost instead of being waited for.
  owner_id_ = g_bus_own_name(G_BUS_TYPE_SESSION, bus_name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                             on_bus_acquired, on_name_acquired, on_name_lost, this, nullptr);
}

// GDBus calls this before it asks for the name, so the object is exported by the time a call can
// be routed here by name.
void SearchService::on_bus_acquired(GDBusConnection* connection, const char*, void* self) {
  auto* service = static_cast<SearchService*>(self);
  if (service->connection_ == nullptr) {
    // The service's own reference lets finish() flush the connection after the name has been given
    // up.
    service->connection_ = G_DBUS_CONNECTION(g_object_ref(connection));
  }
  static const GDBusInterfaceVTable vtable = {on_method_call, nullptr, nullptr, {}};
  const GDBusInterfaceInfo* interfaces[] = {&org_gnome_shell_search_provider2_interface,
                                            &org_kde_krunner1_interface};
  for (const GDBusInterfaceInfo* info : interfaces) {
    g_autoptr(GError) error = nullptr;
    if (g_dbus_connection_register_object(connection, object_path,
                                          const_cast<GDBusInterfaceInfo*>(info), &vtable, self,
                                          nullptr, &error) == 0) {
      std::fprintf(stderr, "lexivane-search-provider: cannot export %s: %s\n", info->name,
                   error->message);
      service->stop(1);
    }
  }
}

void SearchService::on_name_acquired(GDBusConnection*, const char*, void* self) {
  // From here on, on_name_lost reads a loss as the end of the session (status 0) and not as a
  // failure to start (status 1).
  static_cast<SearchService*>(self)->owned_ = true;
}

void SearchService::on_name_lost(GDBusConnection* connection, const char*, void* self) {
  auto* service = static_cast<SearchService*>(self);
  // Losing the name it held means the bus went away: the session is over.
  if (service->owned_) {
    service->stop(0);
    return;
  }
  if (connection == nullptr) {
    std::fprintf(stderr, "lexivane-search-provider: cannot connect to the session bus\n");
  } else {
    std::fprintf(stderr, "lexivane-search-provider: cannot own %s: another process has it\n",
                 bus_name);
  }
  service->stop(1);
}

void SearchService::on_method_call(GDBusConnection*, const char*, const char*, const char*,
                                   const char*, GVariant*, GDBusMethodInvocation* invocation,
                                   void* self) {
  auto* service = static_cast<SearchService*>(self);
  // Until the script is there, calls queue in arrival order and no idle timer runs, so a slow
  // decode cannot end the process before its first answer. The queue takes a reference of its own,
  // since the one GDBus passes in is consumed by the reply.
  if (service->script_ == nullptr) {
    service->waiting_.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
    return;
  }
  service->answer(invocation);
  // Restarted after the answer, so the time spent computing it does not count as idle.
  service->restart_idle_timer();
}

// The script must be set before the queue is worked off, because answer() uses it without a check.
// This can also run from finish(), when the data arrives after the loop has been told to quit; the
// waiting calls are still answered then.
void SearchService::set_script(std::unique_ptr<LookupScript> script) {
  script_ = std::move(script);
  std::vector<GDBusMethodInvocation*> waiting;
  // Emptying the member first leaves each queued reference with one owner, the local list, which
  // drops it after the answer.
  waiting.swap(waiting_);
  for (GDBusMethodInvocation* invocation : waiting) {
    answer(invocation);
    g_object_unref(invocation);
  }
  restart_idle_timer();
  // Below the bus's own priority: a call that arrives is answered before the next step.
  if (!stopped_) prepare_source_ = g_idle_add_full(G_PRIORITY_LOW, on_prepare, this, nullptr);
}

gboolean SearchService::on_prepare(void* self) {
  auto* service = static_cast<SearchService*>(self);
  // One step per dispatch, so the loop can take a bus call between two steps. The script is
  // present because set_script adds this source after storing it.
  if (service->script_->prepare()) return G_SOURCE_CONTINUE;
  // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten here; otherwise stop()
  // or the destructor would try to remove a source that is gone.
  service->prepare_source_ = 0;
  return G_SOURCE_REMOVE;
}

void SearchService::fail(const std::string& message) {
  std::fprintf(stderr, "lexivane-search-provider: %s\n", message.c_str());
  for (GDBusMethodInvocation* invocation : waiting_) {
    // The error reply consumes the reference GDBus passed in; the unref after it drops the
    // queue's.
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                               message.c_str());
    g_object_unref(invocation);
  }
  waiting_.clear();
  stop(1);
}

// Both interfaces share one handler table, so the interface name picks the branch. GDBus checks
// the method and its argument types against the exported description before calling in, which is
// why the final branches need no test and the children can be read by index.
void SearchService::answer(GDBusMethodInvocation* invocation) {
  const char* interface_name = g_dbus_method_invocation_get_interface_name(invocation);
  const char* method = g_dbus_method_invocation_get_method_name(invocation);
  GVariant* parameters = g_dbus_method_invocation_get_parameters(invocation);
  if (std::strcmp(interface_name, gnome_interface) == 0) {
    if (std::strcmp(method, "GetInitialResultSet") == 0) {
      g_autoptr(GVariant) terms = g_variant_get_child_value(parameters, 0);
      answer_results(invocation, terms);
    } else if (std::strcmp(method, "GetSubsearchResultSet") == 0) {
      // The answer is the new query's, not the previous results filtered: those
      // were cut at the limit and may lack the best matches of the longer query.
      g_autoptr(GVariant) terms = g_variant_get_child_value(parameters, 1);
      answer_results(invocation, terms);
    } else if (std::strcmp(method, "GetResultMetas") == 0) {
      g_autoptr(GVariant) ids = g_variant_get_child_value(parameters, 0);
      answer_metas(invocation, ids);
    } else {  // ActivateResult, LaunchSearch
      // The parameters are not read: launching needs the desktop id alone.
      answer_launch(invocation);
    }
  } else if (std::strcmp(method, "Match") == 0) {
    const char* query = nullptr;
    // "&s" borrows the text from the parameters, which live as long as the invocation, so there is
    // nothing to free.
    g_variant_get(parameters, "(&s)", &query);
    answer_match(invocation, query);
  } else if (std::strcmp(method, "Actions") == 0) {
    // An empty array literal has no element type to infer, so the text spells out a(sss).
    g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(@a(sss) [],)"));
  } else {  // Run
    answer_launch(invocation);
  }
}

void SearchService::answer_results(GDBusMethodInvocation* invocation, GVariant* terms) {
  GVariantBuilder ids;
  g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
  for (const ScriptResult& result : script_->results(strings_of(terms))) {
    // A GVariant string must be valid UTF-8, which LookupScript's results are.
    g_variant_builder_add(&ids, "s", result.id.c_str());
  }
  // Building the tuple consumes the builder, and the reply takes the floating tuple. With no
  // results the type given at the start still makes a valid empty array.
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &ids));
}

void SearchService::answer_metas(GDBusMethodInvocation* invocation, GVariant* ids) {
  GVariantBuilder metas;
  g_variant_builder_init(&metas, G_VARIANT_TYPE("aa{sv}"));
  // An id that names no result gets an empty meta, so the list keeps its places.
  for (const std::optional<ScriptMeta>& meta : script_->metas(strings_of(ids))) {
    g_variant_builder_open(&metas, G_VARIANT_TYPE("a{sv}"));
    if (meta) {
      g_variant_builder_add(&metas, "{sv}", "id", g_variant_new_string(meta->id.c_str()));
      g_variant_builder_add(&metas, "{sv}", "name", g_variant_new_string(meta->name.c_str()));
      g_variant_builder_add(&metas, "{sv}", "description",
                            g_variant_new_string(meta->description.c_str()));
      g_variant_builder_add(&metas, "{sv}", "icon", icon_);
    }
    g_variant_builder_close(&metas);
  }
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(aa{sv})", &metas));
}

// KRunner wants ids, names and descriptions in one reply, so this joins what GNOME fetches in two
// calls: results() for the ids, then metas() for those ids. The query goes in whole, as a single
// term.
void SearchService::answer_match(GDBusMethodInvocation* invocation, const char* query) {
  GVariantBuilder matches;
  g_variant_builder_init(&matches, G_VARIANT_TYPE("a(sssida{sv})"));
  const std::vector<ScriptResult> results = script_->results(std::vector<std::string>{query});
  std::vector<std::string> ids;
  for (const ScriptResult& result : results) ids.push_back(result.id);
  const std::vector<std::optional<ScriptMeta>> metas = script_->metas(ids);
  // Both lists are read at the same index, which relies on metas() returning one entry per id in
  // the order given.
  for (std::size_t position = 0; position < results.size(); ++position) {
    // A result the script cannot describe is left out rather than shown blank.
    if (!metas[position]) continue;
    const ScriptMeta& meta = *metas[position];
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "subtext",
                          g_variant_new_string(meta.description.c_str()));
    // Best first: relevance falls with the place in the list.
    const double relevance = 1.0 - 0.05 * static_cast<double>(position);
    // The first result has relevance 1.0, the second 0.95, the fifth 0.8. A skipped result keeps
    // its place in the count: if the second is left out, the third still gets 0.9.
    g_variant_builder_add(&matches, "(sssida{sv})", results[position].id.c_str(), meta.name.c_str(),
                          icon_name_.c_str(),
                          results[position].exact ? krunner_exact_match : krunner_possible_match,
                          relevance, &properties);
  }
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(sssida{sv}))", &matches));
}

// An empty string from the launch means success and is answered with an empty reply; any other
// text goes to standard error and to the caller.
void SearchService::answer_launch(GDBusMethodInvocation* invocation) {
  const std::string failure = launch_desktop_entry(desktop_id_);
  if (failure.empty()) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  std::fprintf(stderr, "lexivane-search-provider: %s\n", failure.c_str());
  g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                             failure.c_str());
}

// Keeps at most one timeout pending: the old one is removed and the full period starts again.
void SearchService::restart_idle_timer() {
  if (idle_source_ != 0) g_source_remove(idle_source_);
  idle_source_ = g_timeout_add(idle_timeout_ms_, on_idle_timeout, this);
}

gboolean SearchService::on_idle_timeout(void* self) {
  auto* service = static_cast<SearchService*>(self);
  // This source ends with the return below, so its id must not be left for the destructor to
  // remove again.
  service->idle_source_ = 0;
  service->stop(0);
  return G_SOURCE_REMOVE;
}

void SearchService::finish() {
  // Releasing the name waited for the bus's answer, so every call routed here
  // before it is already queued in the main context.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Null when the bus was never reached; there is nothing to flush then.
  if (connection_ != nullptr) {
    g_autoptr(GError) error = nullptr;
    // Blocks until the queued messages are written. A closed connection is not reported, as no
    // caller is left on it to answer.
    if (!g_dbus_connection_flush_sync(connection_, nullptr, &error) &&
        !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
      std::fprintf(stderr, "lexivane-search-provider: cannot send the last answers: %s\n",
                   error->message);
    }
  }
}

// May run more than once: the ids are zeroed as they are released, and the last status given is
// the one that stands. Quitting lets the current callback run to its end, and finish() does the
// remaining work.
void SearchService::stop(int status) {
  exit_status_ = status;
  stopped_ = true;
  // An idle source is ready on each pass, so left in place it would make finish() go through all
  // the remaining preparation steps before the process could end.
  if (prepare_source_ != 0) {
    g_source_remove(prepare_source_);
    prepare_source_ = 0;
  }
  // Giving up the name first: a call sent from now on starts a new process.
  if (owner_id_ != 0) {
    g_bus_unown_name(owner_id_);
    owner_id_ = 0;
  }
  g_main_loop_quit(loop_);
}

}  // namespace lexivane::search
