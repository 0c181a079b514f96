// The shortcuts window is built from the menu model, so it cannot list a
// shortcut the menu lacks; the page's keys are listed here because the page
// handles them itself (web/src: the search fields, the cards and the Karen
// keys panel).
#include "shell/shortcuts_window.hpp"

#include <string>

#include "shell/gtk_menu.hpp"

namespace lexivane::shell {

namespace {

constexpr const char* kShortcutsKey = "lexivane-shortcuts";

struct PageKey {
  const char* accelerator;
  const char* title;
};

constexpr PageKey kSearchFieldKeys[] = {
    // Anywhere on the page: find goes to the field.
    {"<Primary>f", "Go to the search field and select its text"},
    {"Down Up", "Move the active item through the list"},
    {"Page_Down Page_Up", "Move the active item by a screenful"},
    {"<Primary>Home <Primary>End", "Go to the first, the last item"},
    {"Return", "Select the active item, or the first"},
    {"Escape", "Clear the query"},
    // The English card's Listen button; anywhere on the page, the field included.
    {"<Primary>l", "Listen to the English word, or stop"},
};

// Anywhere on the page: through the cards a view has shown (its list, its
// hints and the links of its cards); the mouse's side buttons do the same.
constexpr PageKey kCardKeys[] = {
    {"<Alt>Left", "Back to the card shown before"},
    {"<Alt>Right", "Forward again"},
};

constexpr PageKey kKarenKeysPanelKeys[] = {
    {"Escape", "Close the Karen keys panel"},
};

GtkWidget* group(const char* title) {
  return GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_GROUP, "title", title, nullptr));
}

void add_shortcut(GtkWidget* to, const std::string& accelerator, const std::string& title) {
  gtk_container_add(GTK_CONTAINER(to),
                    GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SHORTCUT, "accelerator",
                                            accelerator.c_str(), "title", title.c_str(), nullptr)));
}

template <std::size_t N>
GtkWidget* page_group(const char* title, const PageKey (&keys)[N]) {
  GtkWidget* g = group(title);
  for (const PageKey& key : keys) add_shortcut(g, key.accelerator, key.title);
  return g;
}

GtkWidget* build(GtkWindow* parent, const menu::MenuBar& bar) {
  // Twenty lines a column (GTK's default is 15): the groups fit in two
  // columns of one page, with no second page to turn to.
  GtkWidget* section = GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_SECTION, "section-name",
                                               "shortcuts", "max-height", 20, nullptr));
  // One group per submenu with shortcuts; Close Window, in two submenus, once.
  std::string listed;
  for (const menu::Submenu& submenu : bar.submenus) {
    GtkWidget* g = nullptr;
    for (const menu::Entry& entry : submenu.entries) {
      const auto* item = std::get_if<menu::StandardItem>(&entry);
      if (!item || !item->shortcut || !item->enabled || !submenu.enabled) continue;
      const std::string accelerator = accelerator_for(*item->shortcut);
      if (listed.find(" " + accelerator + " ") != std::string::npos) continue;
      listed += " " + accelerator + " ";
      if (!g) g = group(submenu.shown_title().c_str());
      add_shortcut(g, accelerator, item->shown_title());
    }
    if (g) gtk_container_add(GTK_CONTAINER(section), g);
  }
  gtk_container_add(GTK_CONTAINER(section), page_group("Search field", kSearchFieldKeys));
  gtk_container_add(GTK_CONTAINER(section), page_group("Cards", kCardKeys));
  gtk_container_add(GTK_CONTAINER(section), page_group("Karen keys", kKarenKeysPanelKeys));

  // Shown before it is added: the window shows the first section that is
  // visible when added, and otherwise stays on its empty search page.
  gtk_widget_show_all(section);
  GtkWidget* window = GTK_WIDGET(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "title",
                                              "Keyboard Shortcuts", "modal", TRUE, nullptr));
  gtk_container_add(GTK_CONTAINER(window), section);
  gtk_window_set_transient_for(GTK_WINDOW(window), parent);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
  // Closed, it hides and is shown again next time.
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  return window;
}

}  // namespace

void show_shortcuts_window(GtkWindow* parent, const menu::MenuBar& bar) {
  auto* window = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(parent), kShortcutsKey));
  if (!window) {
    window = build(parent, bar);
    g_object_set_data(G_OBJECT(parent), kShortcutsKey, window);
    // destroy_with_parent ends it with its parent; the parent's pointer must not outlive it.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                       g_object_set_data(G_OBJECT(p), kShortcutsKey, nullptr);
                     }),
                     parent);
  }
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace lexivane::shell
