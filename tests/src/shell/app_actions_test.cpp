/*
 * Runs the application's start-up on a test context and checks what it leaves behind: key
 * bindings, buildable actions, the menu and the ways to quit. Key checks pass a keystroke and a
 * context path to a dispatch helper and compare action names, so the actions themselves need not
 * run. The quit checks go through real test windows and count the quit requests that reach the
 * test platform. Each test makes its own context, and start_app must run on it before keys,
 * actions or menu are asked for.
 */
#include "src/shell/app_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/shell/startup.h"
#include "tests/support/key_dispatch.h"
#include "ui/test_platform/test_app_context.h"

namespace {

// What the application's keys do in the root view's key contexts, bound as start-up binds them: after the library's
// tables, with the document editor ("Input mode=editor") focused inside the root where it has the focus.
TEST(AppActions, EachKeyProducesItsActionInTheContextsWhereItWorks) {
  // One key pressed in one context path. The names are string literals, so the views and pointers
  // stay valid for the whole test.
  struct Row {
    const char* keys;
    std::vector<std::string_view> contexts;  // root first
    const char* action;                      // none: the key does nothing there
  };
  // Two levels deep, because a key may be answered by either: with this path cmd-c gives the
  // input's own Copy, while cmd-shift-w gives an action of the application.
  const std::vector<std::string_view> editing = {"Editing", "Input mode=editor"};
  // The same key is listed under several contexts to catch a binding that reaches too far: enter
  // accepts in Rewrite, closes in WhatsNew and does nothing in Preview.
  const std::vector<Row> table = {
      {"cmd-q", editing, "keldo_writer::Quit"},
      {"cmd-q", {"Settings"}, "keldo_writer::Quit"},  // bound without a context: everywhere
      {"cmd-shift-p", editing, "keldo_writer::TogglePreview"},
      {"shift-cmd-p", {"Preview"}, "keldo_writer::TogglePreview"},
      {"cmd-shift-e", editing, "keldo_writer::OpenEditing"},
      {"cmd-shift-e", {"Preview"}, nullptr},
      {"cmd-shift-w", editing, "keldo_writer::ToggleWritingMode"},
      {"cmd-shift-w", {"Preview"}, nullptr},  // the editing view's keys do nothing while the preview is open
      {"alt-enter", editing, "keldo_writer::FocusCard"},
      {"alt-enter", {"Settings"}, nullptr},
      {"escape", {"EditingMenu"}, "keldo_writer::CloseEditing"},
      {"escape", {"Preview"}, "keldo_writer::ClosePreview"},
      {"escape", {"Rewrite"}, "keldo_writer::CloseRewrite"},
      {"escape", {"WhatsNew"}, "keldo_writer::CloseWhatsNew"},
      {"escape", {"Settings"}, "settings::CloseSettings"},
      {"escape", {"Editing"}, nullptr},
      {"enter", {"Rewrite"}, "keldo_writer::UseSuggestion"},
      {"enter", {"WhatsNew"}, "keldo_writer::CloseWhatsNew"},
      {"enter", {"Preview"}, nullptr},
      {"escape", {"LeaveQuestion"}, "keldo_writer::CancelLeave"},
      {"enter", {"LeaveQuestion"}, "keldo_writer::PressLeaveButton"},
      {"space", {"LeaveQuestion"}, "keldo_writer::PressLeaveButton"},
      {"shift-tab", {"LeaveQuestion"}, "keldo_writer::SwitchLeaveButton"},
      {"right", {"LeaveQuestion"}, "keldo_writer::SwitchLeaveButton"},
      {"cmd-,", editing, "keldo_writer::OpenSettings"},
      {"cmd-=", editing, "keldo_writer::ZoomIn"},
      {"cmd-+", {"Preview"}, "keldo_writer::ZoomIn"},
      {"cmd--", editing, "keldo_writer::ZoomOut"},
      {"cmd-0", editing, "keldo_writer::ZoomReset"},
      {"cmd-shift-x", editing, nullptr},
      {"cmd-c", editing, "input::Copy"},  // the editor's own keys still work inside the root
  };
  ui::TestAppContext cx;
  shell::start_app(cx.app());
  key_test::KeyDispatch keys(cx);
  for (const Row& row : table) {
    const std::unique_ptr<ui::Action> produced = keys.produced(row.keys, row.contexts);
    // A null action must be handled before the checks below, which dereference the result. The
    // continue keeps the remaining rows running even if this expectation fails.
    if (!row.action) {
      EXPECT_EQ(produced, nullptr) << row.keys << " in " << row.contexts.front();
      continue;
    }
    // A missing action ends the whole test here, since the next line would dereference null; a
    // wrong name only fails its own row.
    ASSERT_NE(produced, nullptr) << row.keys << " in " << row.contexts.front();
    EXPECT_EQ(produced->name(), row.action) << row.keys << " in " << row.contexts.front();
  }

  // A focused input inside a panel hears the key first; what it passes on (an editor with nothing to dismiss, a
  // one-line field's enter) reaches the panel.
  EXPECT_EQ(keys.offered("escape", {"EditingMenu", "Input mode=editor"}),
            (std::vector<std::string>{"input::Escape", "keldo_writer::CloseEditing"}));
  // The path is written root first, but the expected actions come innermost first: the field's
  // Enter, then the panel's UseSuggestion.
  EXPECT_EQ(keys.offered("enter", {"Rewrite", "Input"}),
            (std::vector<std::string>{"input::Enter", "keldo_writer::UseSuggestion"}));
}

TEST(AppActions, EveryActionBuildsFromAnyJsonValue) {
  ui::TestAppContext cx;
  for (const char* name : {"keldo_writer::Quit", "keldo_writer::WhatsNew", "keldo_writer::CheckForUpdates",
                           "keldo_writer::ZoomReset", "settings::CloseSettings"}) {
    // An empty object, a number and null: these actions take no data from the value, so each must
    // build whatever its shape.
    for (const nlohmann::json& value : {nlohmann::json::object(), nlohmann::json(3), nlohmann::json()}) {
      auto built = cx.app().build_action(name, value);
      // Asserted first because reading the name dereferences the built result.
      ASSERT_TRUE(built.has_value()) << name;
      EXPECT_EQ((*built)->name(), name);
    }
  }
}

TEST(AppActions, StartAppSetsTheMenuAndQuitsByKeyOrWhenTheLastWindowCloses) {
  ui::TestAppContext cx;
  shell::start_app(cx.app());
  // Each row is the menu's path, a tab and the shortcut; the tab stays when an item has no key,
  // and separators are a bare "-" without one. The order counts too, as the whole list is
  // compared.
  EXPECT_EQ(cx.platform().menu_rows(), (std::vector<std::string>{
                                           "Keldo Writer/What's New in Keldo Writer\t",
                                           "Keldo Writer/Check for Updates…\t",
                                           "Keldo Writer/-",
                                           "Keldo Writer/Settings\tcmd-,",
                                           "Keldo Writer/-",
                                           "Keldo Writer/Quit Keldo Writer\tcmd-q",
                                       }));
  ui::Window& window = cx.open_window();
  cx.simulate_keystrokes(window, "cmd-q");
  EXPECT_EQ(cx.platform().quit_requests(), 1);

  // A fresh context, because the first one has already counted a quit request from cmd-q and the
  // checks below need to start from zero.
  ui::TestAppContext other;
  shell::start_app(other.app());
  ui::Window& first = other.open_window();
  ui::Window& second = other.open_window();
  other.app().close_window(first.id());
  // Lets pending work finish before the count is read; otherwise a quit still waiting to run would
  // be missed and the zero below would prove nothing.
  other.run_until_parked();
  EXPECT_EQ(other.platform().quit_requests(), 0);
  // No window is left after this one, so the count goes from 0 to exactly 1.
  other.app().close_window(second.id());
  other.run_until_parked();
  EXPECT_EQ(other.platform().quit_requests(), 1);
}

}  // namespace
