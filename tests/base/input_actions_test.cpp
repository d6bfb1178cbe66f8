#include "base/input/base/actions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/actions.h"
#include "base/init.h"
#include "base/input/base/blink_cursor_input.h"
#include "base/input/base/input_dispatch_focus.h"
#include "base/input/base/key_bindings.h"
#include "tests/base/input_harness.h"

namespace {

using namespace input_test;
namespace state = base::input::state;

ui::Keystroke keystroke(std::string_view text) { return *ui::parse_keystroke(text); }

// The action a key string gives under one context, or none.
const ui::Action* resolve(const ui::App& app, std::string_view keys, std::string_view context) {
  auto found = app.keymap().bindings_for_input(keystroke(keys), {*ui::KeyContext::parse(context)});
  return found.empty() ? nullptr : &found.front()->action();
}

TEST(InputActions, FortySevenActionsAreRegisteredUnderInputAndOnlyEnterRefusesJson) {
  ui::TestAppContext cx;
  std::vector<std::string_view> names;
  for (std::string_view name : cx.app().actions().all_names()) {
    if (name.starts_with("input::")) names.push_back(name);
  }
  EXPECT_EQ(names.size(), 47u);
  for (std::string_view name : names) {
    if (name == "input::Enter") continue;
    for (const nlohmann::json& value : {nlohmann::json(), nlohmann::json(42), nlohmann::json{{"shift", true}}}) {
      auto built = cx.app().build_action(name, value);
      ASSERT_TRUE(built) << name;
      EXPECT_EQ((*built)->name(), name);
    }
  }
  auto enter = cx.app().build_action("input::Enter", nlohmann::json{{"secondary", true}, {"shift", false}});
  ASSERT_FALSE(enter);
  EXPECT_EQ(enter.error(), "input::Enter cannot be built from JSON");
  auto confirm = cx.app().build_action("ui::Confirm");
  ASSERT_FALSE(confirm);
  EXPECT_EQ(confirm.error(), "ui::Confirm cannot be built from JSON");

  const auto secondary = ui::make_action(state::Enter{.secondary = true, .shift = false});
  EXPECT_TRUE(secondary->partial_eq(*ui::make_action(state::Enter{.secondary = true, .shift = false})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Enter{})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Enter{.secondary = false, .shift = true})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Copy{})));
  EXPECT_TRUE(secondary->partial_eq(*secondary->boxed_clone()));
  EXPECT_TRUE(ui::make_action(state::Copy{})->partial_eq(*ui::make_action(state::Copy{})));
}

// The text input's default key table, in its order.
TEST(InputActions, DefaultKeyTableBindsFiftyNineKeysInTheInputContextInOrder) {
  struct Row {
    const char* keys;
    const char* action;
  };
  const std::vector<Row> table = {
      {"backspace", "input::Backspace"},
      {"shift-backspace", "input::Backspace"},
      {"ctrl-backspace", "input::Backspace"},
      {"delete", "input::Delete"},
      {"shift-delete", "input::Delete"},
      {"cmd-backspace", "input::DeleteToBeginningOfLine"},
      {"cmd-delete", "input::DeleteToEndOfLine"},
      {"alt-backspace", "input::DeleteToPreviousWordStart"},
      {"alt-delete", "input::DeleteToNextWordEnd"},
      {"enter", "input::Enter"},
      {"shift-enter", "input::Enter"},
      {"secondary-enter", "input::Enter"},
      {"escape", "input::Escape"},
      {"up", "input::MoveUp"},
      {"down", "input::MoveDown"},
      {"left", "input::MoveLeft"},
      {"right", "input::MoveRight"},
      {"pageup", "input::MovePageUp"},
      {"pagedown", "input::MovePageDown"},
      {"tab", "input::IndentInline"},
      {"shift-tab", "input::OutdentInline"},
      {"cmd-]", "input::Indent"},
      {"cmd-[", "input::Outdent"},
      {"shift-left", "ui::SelectLeft"},
      {"shift-right", "ui::SelectRight"},
      {"shift-up", "ui::SelectUp"},
      {"shift-down", "ui::SelectDown"},
      {"cmd-alt-up", "input::AddCursorAbove"},
      {"cmd-alt-down", "input::AddCursorBelow"},
      {"home", "input::MoveHome"},
      {"end", "input::MoveEnd"},
      {"shift-home", "input::SelectToStartOfLine"},
      {"shift-end", "input::SelectToEndOfLine"},
      {"ctrl-shift-a", "input::SelectToStartOfLine"},
      {"ctrl-shift-e", "input::SelectToEndOfLine"},
      {"shift-cmd-left", "input::SelectToStartOfLine"},
      {"shift-cmd-right", "input::SelectToEndOfLine"},
      {"alt-shift-left", "input::SelectToPreviousWordStart"},
      {"alt-shift-right", "input::SelectToNextWordEnd"},
      {"ctrl-cmd-space", "input::ShowCharacterPalette"},
      {"cmd-a", "input::SelectAll"},
      {"cmd-c", "input::Copy"},
      {"cmd-x", "input::Cut"},
      {"cmd-v", "input::Paste"},
      {"ctrl-a", "input::MoveHome"},
      {"cmd-left", "input::MoveHome"},
      {"ctrl-e", "input::MoveEnd"},
      {"cmd-right", "input::MoveEnd"},
      {"cmd-z", "input::Undo"},
      {"cmd-shift-z", "input::Redo"},
      {"cmd-up", "input::MoveToStart"},
      {"cmd-down", "input::MoveToEnd"},
      {"alt-left", "input::MoveToPreviousWord"},
      {"alt-right", "input::MoveToNextWord"},
      {"cmd-shift-up", "input::SelectToStart"},
      {"cmd-shift-down", "input::SelectToEnd"},
      {"cmd-.", "input::ToggleCodeActions"},
      {"cmd-f", "input::Search"},
      {"cmd-shift-f", "input::Replace"},
  };
  ui::TestAppContext cx;
  state::init(cx.app());
  const auto& bindings = cx.app().keymap().bindings();
  ASSERT_EQ(bindings.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(bindings[i].keystroke().matches(keystroke(table[i].keys))) << table[i].keys;
    EXPECT_EQ(bindings[i].action().name(), table[i].action) << table[i].keys;
    EXPECT_EQ(bindings[i].predicate(), ui::KeyContext::parse("Input")) << table[i].keys;
    // Both modes' contexts reach every binding.
    EXPECT_EQ(resolve(cx.app(), table[i].keys, "Input mode=editor"), &bindings[i].action()) << table[i].keys;
  }
  EXPECT_TRUE(resolve(cx.app(), "enter", "Input")->equals(state::Enter{.secondary = false, .shift = false}));
  EXPECT_TRUE(resolve(cx.app(), "shift-enter", "Input")->equals(state::Enter{.secondary = false, .shift = true}));
  EXPECT_TRUE(resolve(cx.app(), "cmd-enter", "Input")->equals(state::Enter{.secondary = true, .shift = false}));
  EXPECT_EQ(resolve(cx.app(), "cmd-shift-enter", "Input"), nullptr);
  EXPECT_EQ(resolve(cx.app(), "cmd-c", "Editing"), nullptr);
}

TEST(InputActions, LibraryInitBindsNinetySixKeysWithTheInputTableBetweenNumberInputAndTree) {
  ui::TestAppContext cx;
  base::init(cx.app());
  const auto& bindings = cx.app().keymap().bindings();
  ASSERT_EQ(bindings.size(), 96u);
  const auto context_at = [&](std::size_t i) { return *bindings[i].predicate(); };
  EXPECT_EQ(context_at(27), ui::KeyContext::parse("TimeField"));
  for (std::size_t i = 28; i < 28 + 59; ++i) EXPECT_EQ(context_at(i), ui::KeyContext::parse("Input")) << i;
  EXPECT_EQ(context_at(87), ui::KeyContext::parse("Tree"));
  EXPECT_EQ(context_at(95), ui::KeyContext::parse("Root"));

  using base::actions::Confirm;
  EXPECT_TRUE(resolve(cx.app(), "cmd-enter", "Combobox")->equals(Confirm{.secondary = true}));
  EXPECT_TRUE(resolve(cx.app(), "enter", "Combobox")->equals(Confirm{.secondary = false}));
  EXPECT_TRUE(resolve(cx.app(), "space", "Popover")->equals(Confirm{.secondary = false}));
  EXPECT_EQ(resolve(cx.app(), "backspace", "TimeField")->name(), "input::Delete");
  EXPECT_EQ(resolve(cx.app(), "shift-tab", "Root")->name(), "root::TabPrev");

  base::init(cx.app());
  EXPECT_EQ(cx.app().keymap().bindings().size(), 192u);
}

// Which default key strings the focused input handles, per mode and while it accepts edits or not; the others pass
// on to outer listeners.
TEST(InputActions, EachModeHandlesItsActionsAndLetsTheOthersPass) {
  struct Row {
    const char* keys;
    bool editor;
    bool field;
    bool editing;  // attached only while the input accepts edits
  };
  const std::vector<Row> table = {
      {"backspace", true, true, true},         {"shift-backspace", true, true, true},
      {"ctrl-backspace", true, true, true},    {"delete", true, true, true},
      {"shift-delete", true, true, true},      {"cmd-backspace", true, true, true},
      {"cmd-delete", true, true, true},        {"alt-backspace", true, true, true},
      {"alt-delete", true, true, true},        {"cmd-v", true, true, true},
      {"cmd-x", true, true, true},             {"left", true, true, false},
      {"right", true, true, false},            {"shift-left", true, true, false},
      {"shift-right", true, true, false},      {"up", true, false, false},
      {"down", true, false, false},            {"shift-up", true, false, false},
      {"shift-down", true, false, false},      {"pageup", true, false, false},
      {"pagedown", true, false, false},        {"cmd-alt-up", true, false, false},
      {"cmd-alt-down", true, false, false},    {"cmd-a", true, true, false},
      {"shift-home", true, true, false},       {"shift-end", true, true, false},
      {"ctrl-shift-a", true, true, false},     {"ctrl-shift-e", true, true, false},
      {"shift-cmd-left", true, true, false},   {"shift-cmd-right", true, true, false},
      {"alt-shift-left", true, true, false},   {"alt-shift-right", true, true, false},
      {"home", true, true, false},             {"end", true, true, false},
      {"ctrl-a", true, true, false},           {"cmd-left", true, true, false},
      {"ctrl-e", true, true, false},           {"cmd-right", true, true, false},
      {"cmd-up", true, true, false},           {"cmd-down", true, true, false},
      {"alt-left", true, true, false},         {"alt-right", true, true, false},
      {"cmd-shift-up", true, true, false},     {"cmd-shift-down", true, true, false},
      {"cmd-c", true, true, false},            {"cmd-.", false, false, false},
      {"enter", true, false, true},            {"shift-enter", true, false, true},
      {"secondary-enter", true, false, true},  {"escape", false, false, true},
      {"cmd-z", true, true, true},             {"cmd-shift-z", true, true, true},
      {"tab", true, false, true},              {"shift-tab", true, false, true},
      {"cmd-]", true, false, true},            {"cmd-[", true, false, true},
      {"ctrl-cmd-space", true, true, false},   {"cmd-f", true, false, false},
      {"cmd-shift-f", true, false, false},
  };
  for (bool locked : {false, true}) {
    for (const Row& row : table) {
      EditorHarness editor;
      FieldHarness field;
      editor.set_text("ab cd\nef gh");
      field.set_text("ab cd ef");
      editor.set_selections({range(0, 2, 4)});
      field.set_selections({range(0, 2, 4)});
      editor.cx.clipboard().write(ui::ClipboardItem::new_string("x"));
      field.cx.clipboard().write(ui::ClipboardItem::new_string("x"));
      editor.update([&](auto& s, auto&) { s.read_only = locked; });
      field.update([&](auto& s, auto&) { s.disabled = locked; });
      editor.draw();
      field.draw();
      const bool attached = !(row.editing && locked);
      EXPECT_EQ(editor.window.dispatch_keystroke(keystroke(row.keys)), row.editor && attached) << row.keys << locked;
      EXPECT_EQ(field.window.dispatch_keystroke(keystroke(row.keys)), row.field && attached) << row.keys << locked;
    }
  }
}

// Key strings reach the handler of their action: the effect on "ab cd" with "b c" selected.
TEST(InputActions, KeyStringsReachTheirHandlers) {
  struct Row {
    const char* keys;
    std::string text;
    std::size_t start, end;
  };
  const std::vector<Row> table = {
      {"backspace", "ad", 1, 1}, {"delete", "ad", 1, 1},   {"left", "ab cd", 1, 1},
      {"right", "ab cd", 4, 4},  {"cmd-a", "ab cd", 0, 5}, {"home", "ab cd", 0, 0},
      {"end", "ab cd", 5, 5},    {"cmd-v", "aPd", 2, 2},   {"cmd-x", "ad", 1, 1},
  };
  for (const Row& row : table) {
    FieldHarness h;
    h.set_text("ab cd");
    h.set_selections({range(0, 1, 4)});
    h.cx.clipboard().write(ui::ClipboardItem::new_string("P"));
    h.keys(row.keys);
    EXPECT_EQ(h.text(), row.text) << row.keys;
    EXPECT_EQ(h.state().selections.active().start, row.start) << row.keys;
    EXPECT_EQ(h.state().selections.active().end, row.end) << row.keys;
  }
}

TEST(InputActions, ReleasedInputsSwallowActionsAndCaptureIsIgnored) {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  int outer = 0;
  cx.app().on_action<state::Copy>([&](const state::Copy&, ui::App&) { ++outer; });
  {
    auto input = state::Editor::create(window, cx.app());
    ui::DispatchTree& tree = window.next_dispatch_tree();
    tree.push_node();
    input.update(cx.app(), [&](state::Editor& s, ui::Context<state::Editor>& c) {
      tree.set_focus_id(s.focus_handle.id());
      for (auto& [type, listener] : state::input_action_listeners(s, c)) {
        if (type == ui::action_type_id<state::Copy>()) {
          // Offered in the capture phase, the input does nothing and the action goes on.
          cx.app().set_propagating(true);
          listener(*ui::make_action(state::Copy{}), ui::DispatchPhase::Capture, window, cx.app());
          EXPECT_TRUE(cx.app().propagating());
        }
        tree.on_action(type, std::move(listener));
      }
      s.focus_handle.focus(window);
    });
    tree.pop_node();
    window.present_frame();
  }
  EXPECT_TRUE(window.dispatch_action(*ui::make_action(state::Copy{})));
  EXPECT_EQ(outer, 0);
}

}  // namespace

namespace focus_wiring {

using namespace input_test;
namespace state = base::input::state;

// Two inputs in one window, each wired to focus, activation and keystrokes.
struct TwoInputs {
  EditorHarness h;
  ui::Entity<state::Editor> other = state::Editor::create(h.window, h.cx.app());
  std::vector<ui::Subscription> wiring;

  TwoInputs() {
    for (auto* input : {&h.input, &other}) {
      input->update(h.cx.app(), [&](state::Editor& s, ui::Context<state::Editor>& c) {
        for (auto& sub : state::subscribe_focus_and_keystrokes(s, h.window, c)) wiring.push_back(std::move(sub));
      });
    }
    h.window.set_active(true);
  }
  const base::input::blink_cursor::BlinkCursor& caret(const ui::Entity<state::Editor>& input) {
    return input.read(h.cx.app()).blink_cursor.read(h.cx.app());
  }
};

TEST(InputFocus, FocusStartsTheCaretAndKeystrokesPauseOnlyTheFocusedOne) {
  TwoInputs t;
  t.h.update([&](auto& s, auto&) {
    t.other.read(t.h.cx.app()).focus_handle.focus(t.h.window);
    s.focus_handle.focus(t.h.window);
  });
  EXPECT_GT(t.caret(t.h.input).epoch, 0u);
  t.h.keys("right");
  EXPECT_TRUE(t.caret(t.h.input).paused);
  EXPECT_FALSE(t.caret(t.other).paused);
}

TEST(InputFocus, ReactivatingTheWindowRestartsTheFocusedCaretOnly) {
  TwoInputs t;
  t.h.update([&](auto& s, auto& c) {
    s.focus_handle.focus(t.h.window);
    state::detail::stop_blink_cursor(s, c);
  });
  t.h.window.set_active(false);
  t.h.cx.run_until_parked();
  EXPECT_EQ(t.caret(t.h.input).epoch, 0u);
  t.h.window.set_active(true);
  t.h.cx.run_until_parked();
  EXPECT_GT(t.caret(t.h.input).epoch, 0u);
  EXPECT_EQ(t.caret(t.other).epoch, 0u);
}

}  // namespace focus_wiring
