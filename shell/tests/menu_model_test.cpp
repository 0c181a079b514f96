// The default menu bar as data: order, shown titles, the naming rule and the
// shortcuts that reach the platform.
#include "shell/menu_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexivane::shell::menu {
namespace {

// One line per entry: shown title, or "-" for a separator.
std::vector<std::string> shown(const Submenu& submenu) {
  std::vector<std::string> out;
  // Whatever an entry holds other than a StandardItem becomes "-", so the expected lists below
  // cannot tell a separator from another kind of entry.
  for (const Entry& e : submenu.entries) {
    if (const auto* item = std::get_if<StandardItem>(&e))
      out.push_back(item->shown_title());
    else
      out.push_back("-");
  }
  return out;
}

// Searches in menu order and returns the first match: for close_window, which sits in both File
// and Window, that is File's copy. The reference points into `bar`, so the bar must outlive it. A
// missing kind throws, which GoogleTest reports as a failure of the running test.
const StandardItem& find_item(const MenuBar& bar, ItemKind kind) {
  for (const Submenu& s : bar.submenus)
    for (const Entry& e : s.entries)
      if (const auto* item = std::get_if<StandardItem>(&e); item && item->kind == kind)
        return *item;
  throw std::runtime_error("no such item");
}

TEST(DefaultMenu, SubmenusAndEntriesInOrder) {
  const MenuBar bar = build_default_menu("Lexivane", "Lexivane");
  // ASSERT rather than EXPECT: the checks below index submenus 0 to 5, so a shorter bar must end
  // the test here.
  ASSERT_EQ(bar.submenus.size(), 6u);
  std::vector<std::string> titles;
  for (const Submenu& s : bar.submenus) {
    titles.push_back(s.shown_title());
    EXPECT_TRUE(s.enabled) << s.title;
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Lexivane", "File", "Edit", "View", "Window", "Help"}));

  using V = std::vector<std::string>;
  EXPECT_EQ(shown(bar.submenus[0]), (V{"About Lexivane", "-", "Services", "-", "Hide Lexivane",
                                       "Hide Others", "-", "Quit Lexivane"}));
  EXPECT_EQ(shown(bar.submenus[1]), (V{"Close Window"}));
  EXPECT_EQ(shown(bar.submenus[2]), (V{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All"}));
  EXPECT_EQ(shown(bar.submenus[3]), (V{"Toggle Full Screen"}));
  EXPECT_EQ(shown(bar.submenus[4]), (V{"Minimize", "Zoom", "-", "Close Window"}));
  EXPECT_EQ(shown(bar.submenus[5]), (V{"Keyboard Shortcuts"}));
  // The stored title keeps its mnemonic mark, while the shown title compared above has lost it.
  EXPECT_EQ(find_item(bar, ItemKind::close_window).stored_title, "C&lose Window");
}

// Reading from the left, "&&" stands for one "&" and a single "&" is dropped: in "A&&&B" the first
// two give "&" and the third goes, leaving "A&B". The text "[~~]" is also expected to come out as
// "&", so code that looks at ampersands alone fails that row.
TEST(DefaultMenu, MnemonicRule) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"C&lose Window", "Close Window"},
      {"Select &All", "Select All"},
      {"Salt && Pepper", "Salt & Pepper"},
      {"A&&&B", "A&B"},
      {"&&&&", "&&"},
      {"&", ""},
      {"Trailing&", "Trailing"},
      {"[~~]", "&"},
      {"Zoom", "Zoom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(apply_mnemonic_rule(c.stored), c.shown);
  }
}

// Blanks are expected to go from the end of the finished title only: "About " plus two spaces, the
// name, a space and a tab keeps three spaces in the middle and loses the tail. An empty name
// likewise leaves "About" with no trailing space.
TEST(DefaultMenu, NameBearingItemsWithAndWithoutAName) {
  const struct {
    const char* name;
    const char* about;
    const char* hide;
    const char* quit;
  } cases[] = {
      {"Lexivane", "About Lexivane", "Hide Lexivane", "Quit Lexivane"},
      {"", "About", "Hide", "Quit"},
      {"  Lexivane \t", "About   Lexivane", "Hide   Lexivane", "Quit   Lexivane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuBar bar = build_default_menu("Lexivane", c.name);
    // The submenu's title follows the first argument, so it stays the same when the name is empty.
    EXPECT_EQ(bar.submenus[0].shown_title(), "Lexivane");
    EXPECT_EQ(find_item(bar, ItemKind::about).shown_title(), c.about);
    EXPECT_EQ(find_item(bar, ItemKind::hide).shown_title(), c.hide);
    EXPECT_EQ(find_item(bar, ItemKind::quit).shown_title(), c.quit);
  }
}

TEST(DefaultMenu, ShortcutsAndTheirModifierMask) {
  const MenuBar bar = build_default_menu("Lexivane", "Lexivane");
  const ModifierMask cmd{.command = true};
  const struct {
    ItemKind kind;
    std::optional<std::string_view> key;
    ModifierMask mask;
  } cases[] = {
      {ItemKind::about, std::nullopt, {}},
      {ItemKind::services, std::nullopt, {}},
      {ItemKind::hide, "h", cmd},
      {ItemKind::hide_others, "h", {.command = true, .option = true}},
      {ItemKind::quit, "q", cmd},
      {ItemKind::close_window, "w", cmd},
      {ItemKind::undo, "z", cmd},
      {ItemKind::redo, "z", {.command = true, .shift = true}},
      {ItemKind::cut, "x", cmd},
      {ItemKind::copy, "c", cmd},
      {ItemKind::paste, "v", cmd},
      {ItemKind::select_all, "a", cmd},
      // GNOME's key; Ctrl+F is the page's find.
      {ItemKind::toggle_full_screen, "F11", {}},
      {ItemKind::minimize, "m", cmd},
      {ItemKind::zoom, std::nullopt, {}},
      {ItemKind::keyboard_shortcuts, "?", cmd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const StandardItem& item = find_item(bar, c.kind);
    // Hide Others is disabled yet still carries its shortcut, so the checks below apply to it too.
    EXPECT_EQ(item.enabled, c.kind != ItemKind::hide_others);  // it cannot work on Linux
    // Must stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(item.shortcut.has_value(), c.key.has_value());
    if (!c.key) continue;
    EXPECT_EQ(item.shortcut->key, *c.key);
    EXPECT_EQ(item.shortcut->mask(), c.mask);
  }
}

// Meta has no flag in the mask: alone it gives an empty mask, and beside the other four it changes
// nothing.
TEST(DefaultMenu, MaskKeepsOnlyTheFourFlags) {
  EXPECT_EQ(to_mask({Modifier::meta}), ModifierMask{});
  EXPECT_EQ(to_mask({Modifier::control, Modifier::option, Modifier::shift, Modifier::command,
                     Modifier::meta}),
            (ModifierMask{true, true, true, true}));
}

}  // namespace
}  // namespace lexivane::shell::menu
