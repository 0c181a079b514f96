// Windows on GTK 3. The menu bar is a widget above the web view, and the
// configured inner size is the web view's: the window is made taller by the
// menu bar's height, so the page gets the full width × height it would get on
// a platform whose menu bar lives outside the window.
#include "shell/gtk_window.hpp"

#include <cmath>
#include <exception>
#include <string>

#include "shell/gtk_menu.hpp"
#include "shell/webkit_view.hpp"
#include "shell/window_settings.hpp"

namespace lexivane::shell {

namespace {

// Passed to both signal handlers as their data. The label is a copy, so it does not depend on the
// spec's lifetime; app is borrowed and must outlive the window.
struct WindowLink {
  Application* app;
  std::string label;
};

// Runs when the user or gtk_window_close asks for a close; gtk_widget_destroy skips it. The
// default handler then destroys the window, which leads to on_destroy.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  const auto* link = static_cast<const WindowLink*>(data);
  link->app->emit(AppEvent{EventKind::close_requested, link->label, {}});
  return FALSE;  // nothing prevents the close
}

void on_destroy(GtkWidget*, gpointer data) {
  const auto* link = static_cast<const WindowLink*>(data);
  guarded([&] { link->app->window_destroyed(link->label); });
}

// Rounds to the nearest whole pixel, halves away from zero: 800.5 gives 801.
int px(double logical) { return static_cast<int>(std::lround(logical)); }

void apply_geometry(GtkWindow* window, const config::WindowSpec& spec) {
  GdkGeometry hints{};
  int mask = 0;
  if (spec.min_width || spec.min_height) {
    // One mask bit covers both axes, so an axis without a minimum needs a neutral value: -1 makes
    // GTK use the window's own size request.
    hints.min_width = spec.min_width ? px(*spec.min_width) : -1;
    hints.min_height = spec.min_height ? px(*spec.min_height) : -1;
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (spec.max_width || spec.max_height) {
    // G_MAXINT leaves an axis unlimited: a max_width of 900 alone caps the width and lets the
    // height grow.
    hints.max_width = spec.max_width ? px(*spec.max_width) : G_MAXINT;
    hints.max_height = spec.max_height ? px(*spec.max_height) : G_MAXINT;
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask != 0)
    gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
  // Centring wins over coordinates, and a lone x or y is ignored.
  if (spec.center_on_screen)
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  else if (spec.x && spec.y)
    gtk_window_move(window, px(*spec.x), px(*spec.y));
}

}  // namespace

// The pixbuf keeps its own reference to the copied bytes, so the local one can go. Rows are packed
// at four bytes a pixel: a width of 32 gives a stride of 128. The caller owns the result.
GdkPixbuf* icon_pixbuf(const config::WindowIcon& icon) {
  g_autoptr(GBytes) bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  return gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                   static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
}

// When the web view or the settings fail, the half-built window is destroyed, the message returned
// and `entry` left untouched.
StepResult create_window(Application& app, const config::WindowSpec& spec,
                         const WindowOptions& options, GMenuModel* menu_bar, WindowEntry& entry) {
  GtkWidget* widget = gtk_application_window_new(app.gtk());
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(widget), FALSE);
  gtk_window_set_title(window, spec.title.c_str());
  gtk_window_set_resizable(window, spec.can_resize);
  gtk_window_set_deletable(window, spec.can_close);
  gtk_window_set_decorated(window, spec.system_frame);
  gtk_window_set_keep_above(window, spec.keep_above);
  gtk_window_set_keep_below(window, spec.keep_below);
  gtk_window_set_skip_taskbar_hint(window, spec.hide_from_taskbar);
  gtk_window_set_focus_on_map(window, spec.take_focus);
  if (spec.on_all_workspaces) gtk_window_stick(window);
  if (spec.start_maximized) gtk_window_maximize(window);
  if (spec.start_fullscreen) gtk_window_fullscreen(window);
  apply_geometry(window, spec);
  g_autoptr(GdkPixbuf) icon = icon_pixbuf(app.context().window_icon);
  gtk_window_set_icon(window, icon);

  const std::string start = start_address(app.context(), spec, options);
  GObjectPtr<WebKitWebView> owned_view;
  try {
    owned_view = create_web_view(app, spec, options, start);
  } catch (const std::exception& e) {
    gtk_widget_destroy(widget);
    return "cannot create the web view of window '" + spec.label + "': " + e.what();
  }

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  int bar_height = 0;
  if (menu_bar) {
    GtkWidget* bar = gtk_menu_bar_new_from_model(menu_bar);
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    // A hidden widget reports a height of zero, so the bar is shown before it is measured.
    gtk_widget_show_all(bar);
    gtk_widget_get_preferred_height(bar, nullptr, &bar_height);
  } else {
    gtk_container_add(GTK_CONTAINER(window), box);
  }
  WebKitWebView* view = owned_view.get();
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
  owned_view.reset();  // the box holds it now
  // With a height of 600 and a 27-pixel bar the window asks for 627; without a bar nothing is
  // added.
  gtk_window_set_default_size(window, px(spec.width), px(spec.height) + bar_height);
  install_window_actions(GTK_APPLICATION_WINDOW(widget), view, app.menu_model());
  if (StepResult error = apply_window_settings(app, window, view, spec)) {
    gtk_widget_destroy(widget);
    return error;
  }

  // Connected only once nothing can fail any more, so destroying a half-built window above does
  // not report it to the application.
  auto* link = new WindowLink{&app, spec.label};
  // The window frees the link when it is finalized, after "destroy" has been emitted, so both
  // handlers can still read it.
  g_object_set_data_full(G_OBJECT(window), "lexivane-link", link,
                         [](gpointer p) { delete static_cast<WindowLink*>(p); });
  g_signal_connect(window, "delete-event", G_CALLBACK(guard<on_delete>), link);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), link);

  entry.label = spec.label;
  entry.window = window;
  entry.view = view;

  webkit_web_view_load_uri(view, start.c_str());
  gtk_widget_grab_focus(GTK_WIDGET(view));
  if (spec.start_visible) {
    gtk_widget_show_all(widget);
    if (spec.take_focus) gtk_window_present(window);
  }
  return std::nullopt;
}

}  // namespace lexivane::shell
