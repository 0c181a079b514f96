// File drops on a web view: GTK's drag-destination signals, stopped before
// WebKit's own handlers, turned into the shell's drag events. A file list
// dragged in from outside (text/uri-list) is read as soon as it enters, so
// that only a list naming local files is reported; any other list (a link
// from a browser) is refused without a word and never reaches the page.
#include "shell/file_drop.hpp"

#include <utility>
#include <vector>

#include "shell/gtk_application.hpp"
#include "shell/idle_call.hpp"

namespace lexivane::shell {

namespace {

constexpr const char* kDropKey = "lexivane-drop";

enum class DragKind { unknown, files, other };

struct DropState {
  Application* app;
  std::string label;
  WebKitWebView* view;             // the state lives as long as the view
  GQuark requests_key;             // names the count of our requests on a drag's context
  GdkDragContext* drag = nullptr;  // the drag over the view (a reference), or none
  DragKind kind = DragKind::unknown;
  bool entered = false;
  bool dropping = false;
  guint dropped_at = 0;     // the drop's time, for gtk_drag_finish
  guint pending_leave = 0;  // the deferred leave's idle source, or 0

  ~DropState() {
    if (pending_leave) g_source_remove(pending_leave);
    if (drag) g_object_unref(drag);
  }
};

DropState& drop_state(gpointer data) { return *static_cast<DropState*>(data); }

// Our data requests not answered yet, counted on the drag's own context: a
// reply is matched to the drag it was asked for, and a drag that left before
// its reply came leaves no count behind for the next one. (Both the view and
// WebKit ask for data; a reply to no request of ours is WebKit's.)
int pending_requests(const DropState& s, GdkDragContext* context) {
  return GPOINTER_TO_INT(g_object_get_qdata(G_OBJECT(context), s.requests_key));
}
void set_pending_requests(const DropState& s, GdkDragContext* context, int count) {
  g_object_set_qdata(G_OBJECT(context), s.requests_key, GINT_TO_POINTER(count));
}

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// A list of URIs dragged from another application (the page's own drags
// have a source widget and stay WebKit's).
bool is_foreign_uri_drag(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list()) return true;
  return false;
}

// Nothing is reported for a view that is no longer its window's (the window
// may close in the middle of a drag).
void emit_drag(DropState& s, EventKind kind, std::vector<std::string> paths = {}) {
  if (s.app->web_view(s.label) != s.view) return;
  s.app->emit(AppEvent{kind, s.label, std::move(paths)});
}

void request_list(DropState& s, GtkWidget* widget, GdkDragContext* context, guint time) {
  set_pending_requests(s, context, pending_requests(s, context) + 1);
  gtk_drag_get_data(widget, context, uri_list(), time);
}

// Ends the current drag's record; a reported drag gets its leave.
void end_drag(DropState& s) {
  if (s.pending_leave) {
    g_source_remove(s.pending_leave);
    s.pending_leave = 0;
  }
  const bool entered = std::exchange(s.entered, false);
  if (s.drag) g_object_unref(std::exchange(s.drag, nullptr));
  s.kind = DragKind::unknown;
  s.dropping = false;
  if (entered) emit_drag(s, EventKind::drag_leave);
}

void show_status(DropState& s, GdkDragContext* context, guint time) {
  if (s.kind == DragKind::files) {
    if (!s.entered) {
      s.entered = true;
      emit_drag(s, EventKind::drag_enter);
    }
    emit_drag(s, EventKind::drag_over);
  }
  gdk_drag_status(context, s.kind == DragKind::files ? GDK_ACTION_COPY : GdkDragAction(0), time);
}

gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                        gpointer data) {
  if (!is_foreign_uri_drag(context)) return FALSE;
  DropState& s = drop_state(data);
  if (s.drag != context) {
    // A new drag: whatever the earlier one left behind ends first.
    end_drag(s);
    s.drag = GDK_DRAG_CONTEXT(g_object_ref(context));
  } else if (s.pending_leave) {
    // The same drag came back before its leave was reported: it never left.
    g_source_remove(std::exchange(s.pending_leave, 0));
  }
  if (s.kind == DragKind::unknown) {
    // The status is given once the list has been read (on_drag_data_received).
    if (pending_requests(s, context) == 0) request_list(s, widget, context, time);
    return TRUE;
  }
  show_status(s, context, time);
  return TRUE;
}

// Runs once the current drag signal has been handled (call_when_idle); the
// view's window may have closed in between, which emit_drag checks.
void report_leave_later(GObject* view) {
  auto* state = static_cast<DropState*>(g_object_get_data(view, kDropKey));
  if (!state) return;
  state->pending_leave = 0;
  if (!state->dropping) end_drag(*state);
}

// GTK sends leave before drop; the leave of a drop is reported after it.
void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  DropState& s = drop_state(data);
  if (s.drag != context) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (s.pending_leave) return;
  s.pending_leave = call_when_idle(G_OBJECT(widget), report_leave_later);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      gpointer data) {
  DropState& s = drop_state(data);
  if (s.drag != context || !is_foreign_uri_drag(context)) return FALSE;
  if (s.kind == DragKind::other) {
    gtk_drag_finish(context, FALSE, FALSE, time);
    end_drag(s);
    return TRUE;
  }
  s.dropping = true;
  s.dropped_at = time;
  request_list(s, widget, context, time);
  return TRUE;
}

std::vector<std::string> local_paths(GtkSelectionData* selection) {
  std::vector<std::string> paths;
  g_auto(GStrv) uris = gtk_selection_data_get_uris(selection);
  for (char** u = uris; u && *u; ++u) {
    g_autofree char* path = g_filename_from_uri(*u, nullptr, nullptr);
    if (path) paths.emplace_back(path);
  }
  return paths;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
  DropState& s = drop_state(data);
  const int pending = pending_requests(s, context);
  if (pending == 0) return;  // WebKit's own request
  set_pending_requests(s, context, pending - 1);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  if (s.drag != context) return;  // an answer for a drag that has ended

  std::vector<std::string> paths = local_paths(selection);
  s.kind = paths.empty() ? DragKind::other : DragKind::files;
  if (!s.dropping) {
    show_status(s, context, time);
    return;
  }
  // The drag's source learns whether the drop was taken.
  gtk_drag_finish(context, !paths.empty(), FALSE, s.dropped_at);
  if (!paths.empty()) emit_drag(s, EventKind::drag_drop, std::move(paths));
  end_drag(s);
}

}  // namespace

void take_file_drops(WebKitWebView* view, Application& app, const std::string& label) {
  auto* state = new DropState{&app, label, view,
                              g_quark_from_string(("lexivane-drop-requests-" + label).c_str())};
  g_object_set_data_full(G_OBJECT(view), kDropKey, state,
                         [](gpointer p) { delete static_cast<DropState*>(p); });
  g_signal_connect(view, "drag-motion", G_CALLBACK(guard<on_drag_motion>), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(guard<on_drag_leave>), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(guard<on_drag_drop>), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(guard<on_drag_data_received>), state);
}

}  // namespace lexivane::shell
