// Web views on WebKitGTK. Files dragged in from outside are taken by the shell
// (reported as drag events, never handed to the page), so a dropped file
// cannot make the view navigate away; drags inside the page stay WebKit's.
// Keyboard zoom stays off: WebKitGTK binds no zoom keys of its own and the
// shell adds none.
#include "shell/webkit_view.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "shell/gtk_application.hpp"
#include "shell/webkit_scheme.hpp"

namespace lexivane::shell {

namespace {

struct ViewLink {
  Application* app;
  std::string label;
};

struct DropState {
  ViewLink link;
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
  s.link.app->emit(AppEvent{kind, s.link.label, std::move(paths)});
}

gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer data) {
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

// GTK sends leave before drop; the leave of a drop is reported after it.
void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  DropState& s = drop_state(data);
  if (!s.entered) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  g_idle_add(
      [](gpointer p) -> gboolean {
        DropState& st = drop_state(p);
        if (st.entered && !st.dropping) {
          st.entered = false;
          emit_drag(st, EventKind::drag_leave);
        }
        return G_SOURCE_REMOVE;
      },
      data);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) {
  DropState& s = drop_state(data);
  if (!s.entered || !is_foreign_file_drag(context)) return FALSE;
  s.dropping = true;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                           guint, guint time, gpointer data) {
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

void take_file_drops(WebKitWebView* view, Application& app, const std::string& label) {
  auto* state = new DropState{ViewLink{&app, label}};
  g_object_set_data_full(G_OBJECT(view), "lexivane-drop", state,
                         [](gpointer p) { delete static_cast<DropState*>(p); });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), state);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const auto* link = static_cast<const ViewLink*>(data);
  link->app->page_loaded(link->label);
}

// WebDriver asks for a browsing context: hand it the window's view.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  return app->windows().empty() ? nullptr : app->windows().begin()->second.view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<Application*>(data);
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context().package_identity.name.c_str());
  const auto& v = app->context().package_identity.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major), static_cast<guint64>(v.minor),
                                      static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

void on_view_close(WebKitWebView* view, gpointer) {
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

}  // namespace

std::string start_address(const config::AppContext& context, const config::WindowSpec& spec) {
#ifdef LEXIVANE_DEV_SERVER
  (void)spec;
  return context.shell_config.build_sources.dev_server;
#else
  (void)context;
  const std::string origin(content::kAppOrigin);
  if (spec.start_page == "index.html") return origin;
  g_autofree char* resolved = g_uri_resolve_relative(origin.c_str(), spec.start_page.c_str(), G_URI_FLAGS_NONE, nullptr);
  return resolved ? std::string(resolved) : origin;
#endif
}

void prepare_web_context(Application& app, WebKitWebContext* context, bool automation) {
  register_app_scheme(context);
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &app);
  }
}

WebKitWebView* create_web_view(Application& app, const config::WindowSpec& spec, const WindowOptions& options,
                               const std::string& start) {
  // "is-controlled-by-automation" is construct-only, hence g_object_new.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context(),
                                            "is-controlled-by-automation", options.automation ? TRUE : FALSE,
                                            nullptr));
  if (spec.user_agent) webkit_settings_set_user_agent(webkit_web_view_get_settings(view), spec.user_agent->c_str());
  bind_origin_handler(view, std::make_unique<content::AppOriginHandler>(
                                *app.context().asset_table, start, app.context().shell_config.page_security.content_policy));
  if (spec.native_file_drop) take_file_drops(view, app, spec.label);

  auto* link = new ViewLink{&app, spec.label};
  g_object_set_data_full(G_OBJECT(view), "lexivane-link", link, [](gpointer p) { delete static_cast<ViewLink*>(p); });
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), link);
  if (options.automation) g_signal_connect(view, "close", G_CALLBACK(on_view_close), nullptr);
  return view;
}

}  // namespace lexivane::shell
