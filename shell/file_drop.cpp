// File drops on a web view: GTK's drag-destination signals, stopped before
// WebKit's own handlers, turned into the shell's drag events.
#include "shell/file_drop.hpp"

#include <utility>
#include <vector>

#include "shell/gtk_application.hpp"

namespace lexivane::shell {

namespace {

constexpr const char* kDropKey = "lexivane-drop";

struct DropState {
  Application* app;
  std::string label;
  bool entered = false;
  bool dropping = false;
};

DropState& drop_state(gpointer data) { return *static_cast<DropState*>(data); }

// A drag of files from another application (the page's own drags have a source widget).
bool is_foreign_file_drag(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;
  const GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next)
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list) return true;
  return false;
}

void emit_drag(DropState& s, EventKind kind, std::vector<std::string> paths = {}) {
  s.app->emit(AppEvent{kind, s.label, std::move(paths)});
}

gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time,
                        gpointer data) {
  if (!is_foreign_file_drag(context)) return FALSE;
  DropState& s = drop_state(data);
  if (!s.entered) {
    s.entered = true;
    emit_drag(s, EventKind::drag_enter);
  }
  emit_drag(s, EventKind::drag_over);
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

// Runs once the current drag signal has been handled. The view may have been
// destroyed, or its window closed, in between: then there is nothing to report.
gboolean report_leave_later(gpointer weak) {
  auto* ref = static_cast<GWeakRef*>(weak);
  g_autoptr(GObject) view = static_cast<GObject*>(g_weak_ref_get(ref));
  if (!view) return G_SOURCE_REMOVE;
  auto* state = static_cast<DropState*>(g_object_get_data(view, kDropKey));
  if (state && state->entered && !state->dropping &&
      state->app->web_view(state->label) == WEBKIT_WEB_VIEW(view)) {
    state->entered = false;
    emit_drag(*state, EventKind::drag_leave);
  }
  return G_SOURCE_REMOVE;
}

void free_weak_ref(gpointer weak) {
  auto* ref = static_cast<GWeakRef*>(weak);
  g_weak_ref_clear(ref);
  delete ref;
}

// GTK sends leave before drop; the leave of a drop is reported after it.
void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  DropState& s = drop_state(data);
  if (!s.entered) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  auto* ref = new GWeakRef;
  g_weak_ref_init(ref, widget);
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, report_leave_later, ref, free_weak_ref);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      gpointer data) {
  DropState& s = drop_state(data);
  if (!s.entered || !is_foreign_file_drag(context)) return FALSE;
  s.dropping = true;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
  DropState& s = drop_state(data);
  if (!s.dropping) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  std::vector<std::string> paths;
  g_auto(GStrv) uris = gtk_selection_data_get_uris(selection);
  for (char** u = uris; u && *u; ++u) {
    g_autofree char* path = g_filename_from_uri(*u, nullptr, nullptr);
    if (path) paths.emplace_back(path);
  }
  gtk_drag_finish(context, TRUE, FALSE, time);
  s.dropping = false;
  s.entered = false;
  emit_drag(s, EventKind::drag_drop, std::move(paths));
  emit_drag(s, EventKind::drag_leave);
}

}  // namespace

void take_file_drops(WebKitWebView* view, Application& app, const std::string& label) {
  auto* state = new DropState{&app, label};
  g_object_set_data_full(G_OBJECT(view), kDropKey, state,
                         [](gpointer p) { delete static_cast<DropState*>(p); });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), state);
}

}  // namespace lexivane::shell
