// The search provider on the session bus: GNOME Shell's
// org.gnome.Shell.SearchProvider2 and KRunner's org.kde.krunner1 on one
// object, both answered by the lookup script (lookup_script.hpp) once it holds
// the data. Calls that arrive before then wait in order and are answered when
// it is ready; while no call is waiting, the script makes its indexes ready a
// step at a time. After `idle_timeout_ms` without a call the service gives up
// its name and ends the loop.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "search/lookup_script.hpp"

namespace lexivane::search {

// Both come from the build (LEXIVANE_SEARCH_BUS_NAME in the top CMakeLists.txt).
inline constexpr const char* bus_name = LEXIVANE_SEARCH_BUS_NAME;
inline constexpr const char* object_path = LEXIVANE_SEARCH_OBJECT_PATH;

class SearchService {
 public:
  SearchService(GMainLoop* loop, std::string desktop_id, std::string icon_name,
                unsigned idle_timeout_ms);
  ~SearchService();
  SearchService(const SearchService&) = delete;
  SearchService& operator=(const SearchService&) = delete;

  // Owns the bus name and exports the object; answers start once the
  // script is set.
  void start();
  // Takes the script, which holds the data (main thread), and answers the
  // waiting calls.
  void set_script(std::unique_ptr<LookupScript> script);
  // The data or the script could not be loaded: waiting calls get the error,
  // the loop ends with status 1.
  void fail(const std::string& message);

  // After the loop has ended: answers the calls that were dispatched before
  // the name was given up, and writes every answer out to the bus. Without
  // it, answers still queued in the connection are lost when the process
  // ends, and their callers get no reply.
  void finish();

  int exit_status() const { return exit_status_; }

 private:
  static void on_method_call(GDBusConnection* connection, const char* sender, const char* path,
                             const char* interface_name, const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, void* self);
  static void on_bus_acquired(GDBusConnection* connection, const char* name, void* self);
  static void on_name_acquired(GDBusConnection* connection, const char* name, void* self);
  static void on_name_lost(GDBusConnection* connection, const char* name, void* self);
  static gboolean on_idle_timeout(void* self);
  static gboolean on_prepare(void* self);

  void answer(GDBusMethodInvocation* invocation);
  void answer_results(GDBusMethodInvocation* invocation, GVariant* terms);
  void answer_metas(GDBusMethodInvocation* invocation, GVariant* ids);
  void answer_match(GDBusMethodInvocation* invocation, const char* query);
  void answer_launch(GDBusMethodInvocation* invocation);
  void restart_idle_timer();
  void stop(int status);

  GMainLoop* loop_;
  GDBusConnection* connection_ = nullptr;  // a reference, once the bus is acquired
  std::string desktop_id_;
  std::string icon_name_;
  GVariant* icon_;  // the application's icon, serialised once
  unsigned idle_timeout_ms_;
  unsigned owner_id_ = 0;
  unsigned idle_source_ = 0;
  unsigned prepare_source_ = 0;
  bool owned_ = false;
  bool stopped_ = false;
  int exit_status_ = 0;
  std::unique_ptr<LookupScript> script_;
  std::vector<GDBusMethodInvocation*> waiting_;  // references held until answered
};

}  // namespace lexivane::search
