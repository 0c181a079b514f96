// Test-only executable built from app_lib: runs the real start-up with one
// step replaced, to show how each fatal failure ends the process, or with an
// observer ("probe", "menu") that prints what the windowed tests check.
//   shell_fault_runner
//   thread|context|context-other|build|window|handler|setup|loop|loop-status|probe|settings|owner|drop|drop-close|menu|menu-inverted
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/gtk_application.hpp"
#include "shell/startup.hpp"

namespace {

using namespace lexivane;
using shell::StepResult;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

const char* event_name(shell::EventKind kind) {
  switch (kind) {
    case shell::EventKind::launch_complete:
      return "launch_complete";
    case shell::EventKind::close_requested:
      return "close_requested";
    case shell::EventKind::window_destroyed:
      return "window_destroyed";
    case shell::EventKind::drag_enter:
      return "drag_enter";
    case shell::EventKind::drag_over:
      return "drag_over";
    case shell::EventKind::drag_drop:
      return "drag_drop";
    case shell::EventKind::drag_leave:
      return "drag_leave";
    case shell::EventKind::exit_requested:
      return "exit_requested";
    case shell::EventKind::exit:
      return "exit";
  }
  return "?";
}

// Prints the events, the page load (wall-clock time, for start-up figures),
// the web view's size and, at the end, its zoom level.
shell::StartupSteps probe() {
  shell::StartupSteps steps;
  steps.setup_hook = [](shell::Application& app) -> StepResult {
    say(std::string("setup: window main ") + (app.window("main") ? "found" : "missing"));
    return std::nullopt;
  };
  steps.on_event = [](shell::Application& app, const shell::AppEvent& e) {
    if (e.kind == shell::EventKind::drag_over) return;
    std::string line = std::string("event: ") + event_name(e.kind);
    if (!e.window_label.empty()) line += " " + e.window_label;
    for (const std::string& path : e.paths) line += " " + path;
    say(line);
    if (e.kind == shell::EventKind::close_requested)
      if (WebKitWebView* view = app.web_view(e.window_label))
        say("zoom: " + std::to_string(webkit_web_view_get_zoom_level(view)));
  };
  steps.on_page_loaded = [](shell::Application& app, std::string_view label) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    WebKitWebView* view = app.web_view(label);
    say("loaded: " + std::string(webkit_web_view_get_uri(view)) + " at " +
        std::to_string(now.count()));
    say("view: " + std::to_string(gtk_widget_get_allocated_width(GTK_WIDGET(view))) + "x" +
        std::to_string(gtk_widget_get_allocated_height(GTK_WIDGET(view))));
  };
  return steps;
}

// One line per item of the menu bar as GTK drew it, with the item's own
// sensitivity: "drawn: Lexivane > Hide Others: off". Submenus are walked
// through the widgets GTK built for them, not through the model.
void print_drawn_menu(GtkMenuShell* shell, const std::string& path) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* c = children; c; c = c->next) {
    if (!GTK_IS_MENU_ITEM(c->data) || GTK_IS_SEPARATOR_MENU_ITEM(c->data)) continue;
    GtkMenuItem* item = GTK_MENU_ITEM(c->data);
    const char* label = gtk_menu_item_get_label(item);
    const std::string here = path + (label ? label : "?");
    say("drawn: " + here + ": " + (gtk_widget_get_sensitive(GTK_WIDGET(item)) ? "on" : "off"));
    if (GtkWidget* submenu = gtk_menu_item_get_submenu(item))
      print_drawn_menu(GTK_MENU_SHELL(submenu), here + " > ");
  }
}

GtkMenuShell* menu_bar_of(GtkWidget* widget) {
  if (GTK_IS_MENU_BAR(widget)) return GTK_MENU_SHELL(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c; c = c->next)
    if (GtkMenuShell* bar = menu_bar_of(GTK_WIDGET(c->data))) return bar;
  return nullptr;
}

// Prints the drawn menu of window "main" once it is built, then quits.
shell::StartupSteps menu_printer(std::optional<shell::menu::MenuBar> menu) {
  shell::StartupSteps steps;
  steps.menu = std::move(menu);
  steps.setup_hook = [](shell::Application& app) -> StepResult {
    GtkMenuShell* bar = menu_bar_of(GTK_WIDGET(app.window("main")));
    if (!bar) return "window main has no menu bar";
    print_drawn_menu(bar, "");
    app.quit();
    return std::nullopt;
  };
  return steps;
}

// The default menu with the enabled flag of every item turned over, and of
// the View and Help submenus (the others stay open to show their items).
shell::menu::MenuBar inverted_default_menu() {
  shell::menu::MenuBar bar = shell::menu::build_default_menu("Lexivane", "Lexivane");
  for (shell::menu::Submenu& submenu : bar.submenus) {
    if (submenu.title == "View" || submenu.title == "Help") submenu.enabled = !submenu.enabled;
    for (shell::menu::Entry& entry : submenu.entries)
      if (auto* item = std::get_if<shell::menu::StandardItem>(&entry))
        item->enabled = !item->enabled;
  }
  return bar;
}

// What the page saw of drags: listeners installed at load count every drag
// event that reaches the document.
constexpr const char* kCountPageDrags =
    "window.lexivaneDrags = 0;"
    "for (const t of ['dragenter', 'dragover', 'drop']) addEventListener(t, () => "
    "window.lexivaneDrags++, true);";

void print_page_then_close(WebKitWebView* view) {
  say("page address: " + std::string(webkit_web_view_get_uri(view)));
  webkit_web_view_evaluate_javascript(
      view, "String(window.lexivaneDrags)", -1, nullptr, nullptr, nullptr,
      +[](GObject* object, GAsyncResult* result, gpointer) {
        auto* v = WEBKIT_WEB_VIEW(object);
        g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(v, result, nullptr);
        g_autofree char* text = value ? jsc_value_to_string(value) : g_strdup("?");
        say(std::string("page drags: ") + text);
        gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(v))));
      },
      nullptr);
}

// The probe, plus: drag events reaching the page are counted, and a second
// after a drop is reported the page's address and count are printed and the
// window is closed. With `close_on_enter` the window is closed as soon as a
// drag enters it instead, while the drag goes on.
shell::StartupSteps drop_probe(bool close_on_enter) {
  shell::StartupSteps steps = probe();
  steps.on_page_loaded = [on_loaded = steps.on_page_loaded](shell::Application& app,
                                                            std::string_view label) {
    on_loaded(app, label);
    webkit_web_view_evaluate_javascript(app.web_view(label), kCountPageDrags, -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  };
  steps.on_event = [on_event = steps.on_event, close_on_enter](shell::Application& app,
                                                               const shell::AppEvent& e) {
    on_event(app, e);
    if (close_on_enter && e.kind == shell::EventKind::drag_enter) {
      gtk_window_close(app.window(e.window_label));
    } else if (!close_on_enter && e.kind == shell::EventKind::drag_drop) {
      g_timeout_add_once(
          1000, [](gpointer view) { print_page_then_close(WEBKIT_WEB_VIEW(view)); },
          app.web_view(e.window_label));
    }
  };
  return steps;
}

// The probe with the window's optional settings turned on: a private data
// store, the dark appearance, a transparent background, keyboard zoom and no
// maximize function. Prints what the toolkit and the page took of them.
shell::StartupSteps settings_probe() {
  shell::StartupSteps steps = probe();
  steps.build_context = [] {
    config::AppContext context = config::build_app_context();
    config::WindowSpec& spec = context.shell_config.windows.front();
    spec.private_browsing = true;
    spec.appearance = config::Appearance::dark;
    spec.transparent_background = true;
    spec.zoom_keys = true;
    spec.can_maximize = false;
    return context;
  };
  steps.setup_hook = [](shell::Application& app) -> StepResult {
    WebKitWebView* view = app.web_view("main");
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    GdkRGBA background{};
    webkit_web_view_get_background_color(view, &background);
    say("ephemeral: " + std::to_string(webkit_web_view_is_ephemeral(view)));
    say("prefer dark: " + std::to_string(dark));
    say("background alpha: " + std::to_string(background.alpha));
    return std::nullopt;
  };
  steps.on_page_loaded = [on_loaded = steps.on_page_loaded](shell::Application& app,
                                                            std::string_view label) {
    on_loaded(app, label);
    webkit_web_view_evaluate_javascript(
        app.web_view(label), "String(matchMedia('(prefers-color-scheme: dark)').matches)", -1,
        nullptr, nullptr, nullptr,
        +[](GObject* object, GAsyncResult* result, gpointer) {
          g_autoptr(JSCValue) value =
              webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
          g_autofree char* text = value ? jsc_value_to_string(value) : g_strdup("?");
          say(std::string("page dark: ") + text);
        },
        nullptr);
  };
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view which = argc > 1 ? argv[1] : "";
  shell::StartupSteps steps;
  if (which == "thread") {
    steps.create_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
      return EAGAIN;
    };
  } else if (which == "context") {
    steps.build_context = [] {
      return config::build_app_context(config::ParsedTexts{.version = "1.0"});
    };
  } else if (which == "build") {
    steps.build_fault = []() -> StepResult { return "the default menu could not be created"; };
  } else if (which == "window") {
    steps.window_fault = [](std::string_view label) -> StepResult {
      return "the web view of window '" + std::string(label) + "' could not be created";
    };
  } else if (which == "setup") {
    steps.setup_hook = [](shell::Application&) -> StepResult { return "the setup hook refused"; };
  } else if (which == "loop") {
    steps.on_event = [](shell::Application&, const shell::AppEvent& e) {
      if (e.kind == shell::EventKind::launch_complete)
        throw std::runtime_error("an event handler failed");
    };
  } else if (which == "handler") {
    // A start page whose URL has no origin: the origin handler refuses it.
    steps.build_context = [] {
      config::AppContext context = config::build_app_context();
      context.shell_config.windows.front().start_page = "file:///nowhere";
      return context;
    };
  } else if (which == "context-other") {
    steps.build_context = []() -> config::AppContext { throw 42; };  // not a std::exception
  } else if (which == "loop-status") {
    steps.loop_fault = [] { return 3; };
  } else if (which == "probe") {
    steps = probe();
  } else if (which == "drop") {
    steps = drop_probe(false);
  } else if (which == "drop-close") {
    steps = drop_probe(true);
  } else if (which == "settings") {
    steps = settings_probe();
  } else if (which == "owner") {
    steps.build_context = [] {
      config::AppContext context = config::build_app_context();
      context.shell_config.windows.front().parent_window = "nowhere";
      return context;
    };
  } else if (which == "menu") {
    steps = menu_printer(std::nullopt);
  } else if (which == "menu-inverted") {
    steps = menu_printer(inverted_default_menu());
  } else {
    std::fprintf(stderr,
                 "usage: shell_fault_runner "
                 "thread|context|context-other|build|window|handler|setup|loop|loop-status|probe|"
                 "settings|owner|drop|drop-close|menu|menu-inverted\n");
    return 2;
  }
  shell::run_with(steps);
  return 0;
}
