// Test-only executable built from app_lib: runs the real start-up with one
// step replaced, to show how each fatal failure ends the process, or with an
// observer ("probe", "menu") that prints what the windowed tests check.
//   shell_fault_runner
//   thread|context|context-other|build|build-throw|window|handler|setup|loop|loop-status|
//   menu-action|probe|settings|size-hints|owner|drop|drop-close|menu|menu-inverted|menu-closed|
//   shortcuts|typing|dev-server
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

// Six decimals with a point, whatever locale GTK has set (std::to_string
// would write a comma under a comma-decimal locale).
std::string decimal(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
  return std::string(text, end);
}

// Runs `script` in `view` and hands its result, as text, to `then`.
void evaluate(WebKitWebView* view, const char* script, void (*then)(WebKitWebView*, const char*)) {
  webkit_web_view_evaluate_javascript(
      view, script, -1, nullptr, nullptr, nullptr,
      +[](GObject* object, GAsyncResult* result, gpointer callback) {
        auto* v = WEBKIT_WEB_VIEW(object);
        g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(v, result, nullptr);
        g_autofree char* text = value ? jsc_value_to_string(value) : g_strdup("?");
        reinterpret_cast<void (*)(WebKitWebView*, const char*)>(callback)(v, text);
      },
      reinterpret_cast<gpointer>(then));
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
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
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
        say("zoom: " + decimal(webkit_web_view_get_zoom_level(view)));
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
  steps.description.menu = std::move(menu);
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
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

// Every 100 ms while window "main" is open: "page: N ADDRESS drags COUNT",
// N counting up, so that a test can wait for a report made after a moment.
void report_page_state(shell::Application& app) {
  g_timeout_add(
      100,
      +[](gpointer data) -> gboolean {
        WebKitWebView* view = static_cast<shell::Application*>(data)->web_view("main");
        if (!view) return G_SOURCE_REMOVE;
        evaluate(view, "location.href + ' drags ' + window.lexivaneDrags",
                 [](WebKitWebView*, const char* text) {
                   static int n = 0;
                   say("page: " + std::to_string(++n) + " " + text);
                 });
        return G_SOURCE_CONTINUE;
      },
      &app);
}

// The probe, plus: drag events reaching the page are counted and reported
// with the page's address (report_page_state). With `close_on_enter` the
// window is closed as soon as a drag enters it, while the drag goes on.
shell::StartupSteps drop_probe(bool close_on_enter) {
  shell::StartupSteps steps = probe();
  steps.on_page_loaded = [on_loaded = steps.on_page_loaded](shell::Application& app,
                                                            std::string_view label) {
    on_loaded(app, label);
    webkit_web_view_evaluate_javascript(app.web_view(label), kCountPageDrags, -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  };
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
    report_page_state(app);
    return std::nullopt;
  };
  steps.on_event = [on_event = steps.on_event, close_on_enter](shell::Application& app,
                                                               const shell::AppEvent& e) {
    on_event(app, e);
    if (close_on_enter && e.kind == shell::EventKind::drag_enter)
      gtk_window_close(app.window(e.window_label));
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
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
    WebKitWebView* view = app.web_view("main");
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    GdkRGBA background{};
    webkit_web_view_get_background_color(view, &background);
    say("ephemeral: " + std::to_string(webkit_web_view_is_ephemeral(view)));
    say("prefer dark: " + std::to_string(dark));
    say("background alpha: " + decimal(background.alpha));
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

// The probe on a window with minimum and maximum sizes.
shell::StartupSteps size_hints_probe() {
  shell::StartupSteps steps = probe();
  steps.build_context = [] {
    config::AppContext context = config::build_app_context();
    config::WindowSpec& spec = context.shell_config.windows.front();
    spec.min_width = 640;
    spec.min_height = 480;
    spec.max_width = 1600;
    spec.max_height = 1100;
    return context;
  };
  return steps;
}

// The default menu with the File and Window submenus disabled and all their
// items enabled: Close Window, in both, must not answer Ctrl+W.
shell::menu::MenuBar menu_with_closed_submenus() {
  shell::menu::MenuBar bar = shell::menu::build_default_menu("Lexivane", "Lexivane");
  for (shell::menu::Submenu& submenu : bar.submenus)
    if (submenu.title == "File" || submenu.title == "Window") submenu.enabled = false;
  return bar;
}

// The probe on the menu above; the drawn menu is printed first.
shell::StartupSteps closed_submenus_probe() {
  shell::StartupSteps steps = probe();
  steps.description.menu = menu_with_closed_submenus();
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
    print_drawn_menu(menu_bar_of(GTK_WIDGET(app.window("main"))), "");
    return std::nullopt;
  };
  return steps;
}

// The default menu with one action name misspelt.
shell::menu::MenuBar menu_with_misspelt_action() {
  shell::menu::MenuBar bar = shell::menu::build_default_menu("Lexivane", "Lexivane");
  for (shell::menu::Submenu& submenu : bar.submenus)
    for (shell::menu::Entry& entry : submenu.entries)
      if (auto* item = std::get_if<shell::menu::StandardItem>(&entry);
          item && item->kind == shell::menu::ItemKind::minimize)
        item->action = "win.minimise";
  return bar;
}

// "shortcut: GROUP > TITLE = ACCELERATOR" for each shortcut of a group that
// `widget` holds and that is on the screen (mapped: the window's pages other
// than the one it shows are not, and its search page repeats the shortcuts
// outside any group).
void print_shortcuts(GtkWidget* widget) {
  if (GtkWidget* group = gtk_widget_get_ancestor(widget, GTK_TYPE_SHORTCUTS_GROUP);
      group && GTK_IS_SHORTCUTS_SHORTCUT(widget) && gtk_widget_get_mapped(widget)) {
    g_autofree char* group_title = nullptr;
    g_autofree char* title = nullptr;
    g_autofree char* accelerator = nullptr;
    g_object_get(group, "title", &group_title, nullptr);
    g_object_get(widget, "title", &title, "accelerator", &accelerator, nullptr);
    say(std::string("shortcut: ") + (group_title ? group_title : "") + " > " +
        (title ? title : "") + " = " + (accelerator ? accelerator : ""));
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget), +[](GtkWidget* child, gpointer) { print_shortcuts(child); },
        nullptr);
}

// Opens Help > Keyboard Shortcuts through its action and, once its window is
// on the screen, prints its title and the shortcuts it shows, then quits.
shell::StartupSteps shortcuts_printer() {
  shell::StartupSteps steps;
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
    g_action_group_activate_action(G_ACTION_GROUP(app.window("main")), "keyboard-shortcuts",
                                   nullptr);
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* t = toplevels; t; t = t->next) {
      if (!GTK_IS_SHORTCUTS_WINDOW(t->data)) continue;
      const auto on_mapped = +[](GtkWidget* window, GdkEvent*, gpointer data) -> gboolean {
        say(std::string("shortcuts window: ") + gtk_window_get_title(GTK_WINDOW(window)));
        print_shortcuts(window);
        static_cast<shell::Application*>(data)->quit();
        return FALSE;
      };
      // The window was just shown; the server maps it a moment later.
      g_signal_connect_after(t->data, "map-event", G_CALLBACK(on_mapped), &app);
    }
    return std::nullopt;
  };
  return steps;
}

// The page's main area: "X Y WIDTH HEIGHT" in the web view.
constexpr const char* kMainBox =
    "(() => { const r = document.querySelector('main').getBoundingClientRect();"
    " return [r.x, r.y, r.width, r.height].map(Math.round).join(' '); })()";

// "main at: X Y WIDTH HEIGHT" in the window's coordinates.
void say_main_at(WebKitWebView* view, const char* box) {
  int x = 0, y = 0, width = 0, height = 0, wx = 0, wy = 0;
  if (std::sscanf(box, "%d %d %d %d", &x, &y, &width, &height) != 4) return;
  gtk_widget_translate_coordinates(GTK_WIDGET(view), gtk_widget_get_toplevel(GTK_WIDGET(view)), x,
                                   y, &wx, &wy);
  say("main at: " + std::to_string(wx) + " " + std::to_string(wy) + " " + std::to_string(width) +
      " " + std::to_string(height));
}

// The probe, plus, every 100 ms: where the English search field is in the
// window once a newly loaded page has one ("field at: X Y", and "main at:"
// with the page's main area), and its value when it changed ("typed:
// VALUE"), so a test can type into the page as a user does.
int page_loads = 0;
int field_shown_for = 0;

shell::StartupSteps typing_probe() {
  shell::StartupSteps steps = probe();
  steps.on_page_loaded = [on_loaded = steps.on_page_loaded](shell::Application& app,
                                                            std::string_view label) {
    on_loaded(app, label);
    ++page_loads;
  };
  steps.description.setup_hook = [](shell::Application& app) -> StepResult {
    g_timeout_add(
        100,
        +[](gpointer data) -> gboolean {
          WebKitWebView* view = static_cast<shell::Application*>(data)->web_view("main");
          if (!view) return G_SOURCE_REMOVE;
          if (page_loads == 0) return G_SOURCE_CONTINUE;
          evaluate(view,
                   "(() => { const i = document.querySelector('input'); if (!i) return '';"
                   " const r = i.getBoundingClientRect(); return Math.round(r.x + r.width / 2) +"
                   " ' ' + Math.round(r.y + r.height / 2) + ' ' + i.value; })()",
                   [](WebKitWebView* v, const char* found) {
                     int x = 0, y = 0, used = 0, wx = 0, wy = 0;
                     if (std::sscanf(found, "%d %d %n", &x, &y, &used) != 2) return;
                     if (field_shown_for != page_loads) {
                       field_shown_for = page_loads;
                       gtk_widget_translate_coordinates(
                           GTK_WIDGET(v), gtk_widget_get_toplevel(GTK_WIDGET(v)), x, y, &wx, &wy);
                       evaluate(v, kMainBox, say_main_at);
                       say("field at: " + std::to_string(wx) + " " + std::to_string(wy));
                     }
                     static std::string last;
                     if (found + used == last) return;
                     last = found + used;
                     say("typed: " + last);
                   });
          return G_SOURCE_CONTINUE;
        },
        &app);
    return std::nullopt;
  };
  return steps;
}

// A development build whose server is at `address`; each loaded page's text
// is printed on one line ("page text: ...").
shell::StartupSteps dev_server_probe(std::string address) {
  shell::StartupSteps steps = probe();
  steps.window_options.dev_server = true;
  steps.build_context = [address] {
    config::AppContext context = config::build_app_context();
    context.shell_config.build_sources.dev_server = address;
    return context;
  };
  steps.on_page_loaded = [on_loaded = steps.on_page_loaded](shell::Application& app,
                                                            std::string_view label) {
    on_loaded(app, label);
    evaluate(app.web_view(label), "document.body ? document.body.innerText : ''",
             [](WebKitWebView*, const char* text) {
               std::string line = text;
               std::replace(line.begin(), line.end(), '\n', ' ');
               say("page text: " + line);
             });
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
  } else if (which == "build-throw") {
    steps.build_fault = []() -> StepResult { throw std::runtime_error("the menu facility threw"); };
  } else if (which == "menu-action") {
    steps.description.menu = menu_with_misspelt_action();
  } else if (which == "menu-closed") {
    steps = closed_submenus_probe();
  } else if (which == "shortcuts") {
    steps = shortcuts_printer();
  } else if (which == "typing") {
    steps = typing_probe();
  } else if (which == "dev-server" && argc > 2) {
    steps = dev_server_probe(argv[2]);
  } else if (which == "window") {
    steps.window_fault = [](std::string_view label) -> StepResult {
      return "the web view of window '" + std::string(label) + "' could not be created";
    };
  } else if (which == "setup") {
    steps.description.setup_hook = [](shell::Application&) -> StepResult {
      return "the setup hook refused";
    };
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
  } else if (which == "size-hints") {
    steps = size_hints_probe();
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
                 "thread|context|context-other|build|build-throw|window|handler|setup|loop|"
                 "loop-status|menu-action|probe|settings|size-hints|owner|drop|drop-close|menu|"
                 "menu-inverted|menu-closed|shortcuts|typing|dev-server ADDRESS\n");
    return 2;
  }
  shell::run_with(steps);
  return 0;
}
