/*
 * Checks the way from a key string to its effect in a text input: the key tables turn a keystroke
 * into an action, dispatch offers the action to the focused input, and its listener changes text
 * and selection. Some tests ask only which action a key yields in a given context, while others
 * press keys on drawn and focused inputs and compare byte offsets. The last group wires two inputs
 * to focus and window activation and follows the caret's blinking. A key reaches an input only
 * once its table is bound and the input is drawn and focused.
 */
#include "base/input/state/actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/actions.h"
#include "base/init.h"
#include "base/input/dispatch/input_dispatch_focus.h"
#include "base/input/dispatch/key_bindings.h"
#include "base/input/state/blink_cursor_input.h"
#include "tests/support/input_harness.h"
#include "tests/support/key_dispatch.h"
#include "ui/keymap.h"

namespace {

using namespace input_test;
namespace state = base::input::state;

// The tables below are vectors filled from initializer lists, which copy their rows, so the
// pointer in a row has to be copyable; a unique_ptr would not compile there.
template <class A>
std::shared_ptr<const ui::Action> act(A action) {
  return ui::make_action(std::move(action));
}

TEST(InputActions, EveryActionIsRegisteredByNameAndOnlyEnterRefusesJson) {
  ui::TestAppContext cx;
  for (std::string_view name : cx.app().actions().all_names()) {
    // Enter is left out because it refuses JSON, which is checked further down. The others have to
    // be built from null, a number or an object alike.
    if (!name.starts_with("input::") || name == "input::Enter") continue;
    for (const nlohmann::json& value : {nlohmann::json(), nlohmann::json(42), nlohmann::json{{"shift", true}}}) {
      auto built = cx.app().build_action(name, value);
      ASSERT_TRUE(built) << name;
      EXPECT_EQ((*built)->name(), name);
    }
  }
  // Every action an input of either mode listens for has a registered name, so a key table can bind it.
  const auto expect_registered = [](auto& h) {
    h.update([&](auto& s, auto& c) {
      const auto listeners = state::input_action_listeners(s, c);
      EXPECT_FALSE(listeners.empty());
      for (const auto& [type, listener] : listeners) EXPECT_NE(h.cx.app().actions().by_type(type), nullptr);
    });
  };
  EditorHarness editor;
  FieldHarness field;
  expect_registered(editor);
  expect_registered(field);

  // Even an object that names both flags is refused, and the error text names the action. Confirm
  // is refused in the same way when no value is given at all.
  auto enter = cx.app().build_action("input::Enter", nlohmann::json{{"secondary", true}, {"shift", false}});
  ASSERT_FALSE(enter);
  EXPECT_EQ(enter.error(), "input::Enter cannot be built from JSON");
  auto confirm = cx.app().build_action("ui::Confirm");
  ASSERT_FALSE(confirm);
  EXPECT_EQ(confirm.error(), "ui::Confirm cannot be built from JSON");

  // Equality covers the action's type and its fields: another flag makes a different Enter, and
  // Copy never equals it, while a clone does. The key tables below rely on this to tell enter from
  // shift-enter.
  const auto secondary = ui::make_action(state::Enter{.secondary = true, .shift = false});
  EXPECT_TRUE(secondary->partial_eq(*ui::make_action(state::Enter{.secondary = true, .shift = false})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Enter{})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Enter{.secondary = false, .shift = true})));
  EXPECT_FALSE(secondary->partial_eq(*ui::make_action(state::Copy{})));
  EXPECT_TRUE(secondary->partial_eq(*secondary->boxed_clone()));
  EXPECT_TRUE(ui::make_action(state::Copy{})->partial_eq(*ui::make_action(state::Copy{})));
}

using state::KeyConventions;
constexpr KeyConventions BOTH_DESKTOPS[] = {KeyConventions::Mac, KeyConventions::Linux};

const char* desktop_name(KeyConventions c) { return c == KeyConventions::Mac ? " (macOS)" : " (Linux)"; }

// An input of mode H with one desktop's default keys bound, drawn for key dispatch and focused.
template <class H>
void bind_desktop_keys(H& h, KeyConventions conventions) {
  // Binding comes before drawing and focusing, and the events are cleared last, so that whatever
  // these steps raise is not counted with the events of the keys a test presses.
  h.cx.app().bind_keys(state::default_key_bindings(conventions));
  h.draw_node();
  h.focus();
  h.events.clear();
}

// What each default key of the text input does under each desktop's table, with the focus in an input of either
// mode; none where the desktop leaves the key unbound. Every key a table binds is a row here.
TEST(InputKeys, EachDesktopsKeysProduceTheirActionsInBothModes) {
  using namespace base::actions;
  // A null action means that the desktop leaves the key unbound. The underscore keeps the member's
  // name apart from linux, which GCC predefines as a macro on that platform in its GNU modes.
  struct Row {
    const char* keys;
    std::shared_ptr<const ui::Action> mac;
    std::shared_ptr<const ui::Action> linux_;
  };
  // One key string may give a different action in each column: cmd-left is MoveHome on macOS and
  // MoveToPreviousWord on Linux, and shift-delete is Delete on one and Cut on the other. The order
  // of modifiers in a string does not matter, so shift-cmd-delete and cmd-shift-delete are the
  // same key. A row with null in both columns checks that neither desktop binds that key.
  const std::vector<Row> table = {
      {"backspace", act(state::Backspace{}), act(state::Backspace{})},
      {"shift-backspace", act(state::Backspace{}), act(state::Backspace{})},
      {"ctrl-backspace", act(state::Backspace{}), nullptr},
      {"delete", act(state::Delete{}), act(state::Delete{})},
      {"shift-delete", act(state::Delete{}), act(state::Cut{})},
      {"cmd-backspace", act(state::DeleteToBeginningOfLine{}), act(state::DeleteToPreviousWordStart{})},
      {"cmd-delete", act(state::DeleteToEndOfLine{}), act(state::DeleteToNextWordEnd{})},
      {"cmd-shift-backspace", nullptr, act(state::DeleteToBeginningOfLine{})},
      {"shift-cmd-delete", nullptr, act(state::DeleteToEndOfLine{})},
      {"alt-backspace", act(state::DeleteToPreviousWordStart{}), nullptr},
      {"alt-delete", act(state::DeleteToNextWordEnd{}), nullptr},
      {"enter", act(state::Enter{.secondary = false, .shift = false}), act(state::Enter{})},
      {"shift-enter", act(state::Enter{.secondary = false, .shift = true}),
       act(state::Enter{.secondary = false, .shift = true})},
      {"secondary-enter", act(state::Enter{.secondary = true, .shift = false}),
       act(state::Enter{.secondary = true, .shift = false})},
      {"cmd-enter", act(state::Enter{.secondary = true, .shift = false}),  // the secondary modifier here
       act(state::Enter{.secondary = true, .shift = false})},
      {"escape", act(state::Escape{}), act(state::Escape{})},
      {"up", act(state::MoveUp{}), act(state::MoveUp{})},
      {"down", act(state::MoveDown{}), act(state::MoveDown{})},
      {"left", act(state::MoveLeft{}), act(state::MoveLeft{})},
      {"right", act(state::MoveRight{}), act(state::MoveRight{})},
      {"pageup", act(state::MovePageUp{}), act(state::MovePageUp{})},
      {"pagedown", act(state::MovePageDown{}), act(state::MovePageDown{})},
      {"shift-pageup", nullptr, act(state::SelectPageUp{})},
      {"shift-pagedown", nullptr, act(state::SelectPageDown{})},
      {"tab", act(state::IndentInline{}), act(state::IndentInline{})},
      {"shift-tab", act(state::OutdentInline{}), act(state::OutdentInline{})},
      {"cmd-]", act(state::Indent{}), act(state::Indent{})},
      {"cmd-[", act(state::Outdent{}), act(state::Outdent{})},
      {"shift-left", act(SelectLeft{}), act(SelectLeft{})},
      {"shift-right", act(SelectRight{}), act(SelectRight{})},
      {"shift-up", act(SelectUp{}), act(SelectUp{})},
      {"shift-down", act(SelectDown{}), act(SelectDown{})},
      {"cmd-alt-up", act(state::AddCursorAbove{}), act(state::AddCursorAbove{})},
      {"cmd-alt-down", act(state::AddCursorBelow{}), act(state::AddCursorBelow{})},
      {"home", act(state::MoveHome{}), act(state::MoveHome{})},
      {"end", act(state::MoveEnd{}), act(state::MoveEnd{})},
      {"shift-home", act(state::SelectToStartOfLine{}), act(state::SelectToStartOfLine{})},
      {"shift-end", act(state::SelectToEndOfLine{}), act(state::SelectToEndOfLine{})},
      {"ctrl-shift-a", act(state::SelectToStartOfLine{}), nullptr},
      {"ctrl-shift-e", act(state::SelectToEndOfLine{}), nullptr},
      {"shift-cmd-left", act(state::SelectToStartOfLine{}), act(state::SelectToPreviousWordStart{})},
      {"cmd-shift-right", act(state::SelectToEndOfLine{}), act(state::SelectToNextWordEnd{})},  // any order
      {"alt-shift-left", act(state::SelectToPreviousWordStart{}), nullptr},
      {"alt-shift-right", act(state::SelectToNextWordEnd{}), nullptr},
      {"ctrl-cmd-space", act(state::ShowCharacterPalette{}), act(state::ShowCharacterPalette{})},
      {"cmd-a", act(state::SelectAll{}), act(state::SelectAll{})},
      {"cmd-c", act(state::Copy{}), act(state::Copy{})},
      {"cmd-x", act(state::Cut{}), act(state::Cut{})},
      {"cmd-v", act(state::Paste{}), act(state::Paste{})},
      {"cmd-insert", nullptr, act(state::Copy{})},
      {"shift-insert", nullptr, act(state::Paste{})},
      {"ctrl-a", act(state::MoveHome{}), nullptr},
      {"cmd-left", act(state::MoveHome{}), act(state::MoveToPreviousWord{})},
      {"ctrl-e", act(state::MoveEnd{}), nullptr},
      {"cmd-right", act(state::MoveEnd{}), act(state::MoveToNextWord{})},
      {"cmd-z", act(state::Undo{}), act(state::Undo{})},
      {"cmd-shift-z", act(state::Redo{}), act(state::Redo{})},
      {"cmd-y", nullptr, act(state::Redo{})},
      {"cmd-up", act(state::MoveToStart{}), nullptr},
      {"cmd-down", act(state::MoveToEnd{}), nullptr},
      {"cmd-home", nullptr, act(state::MoveToStart{})},
      {"cmd-end", nullptr, act(state::MoveToEnd{})},
      {"alt-left", act(state::MoveToPreviousWord{}), nullptr},
      {"alt-right", act(state::MoveToNextWord{}), nullptr},
      {"cmd-shift-up", act(state::SelectToStart{}), nullptr},
      {"cmd-shift-down", act(state::SelectToEnd{}), nullptr},
      {"cmd-shift-home", nullptr, act(state::SelectToStart{})},
      {"cmd-shift-end", nullptr, act(state::SelectToEnd{})},
      {"cmd-.", act(state::ToggleCodeActions{}), act(state::ToggleCodeActions{})},
      {"cmd-f", act(state::Search{}), act(state::Search{})},
      {"cmd-shift-f", act(state::Replace{}), act(state::Replace{})},
      // Left out of both: Command-arrows' Linux reading and the keys no desktop binds here.
      {"cmd-shift-enter", nullptr, nullptr},
      {"alt-enter", nullptr, nullptr},
      {"cmd-b", nullptr, nullptr},
  };
  for (KeyConventions desktop : BOTH_DESKTOPS) {
    // Each desktop gets a new app; otherwise the bindings of the first would answer for keys that
    // the second leaves unbound.
    ui::TestAppContext cx;
    const std::vector<ui::KeyBinding> bindings = state::default_key_bindings(desktop);
    cx.app().bind_keys(bindings);
    key_test::KeyDispatch keys(cx);
    for (const Row& row : table) {
      const std::shared_ptr<const ui::Action>& expected = desktop == KeyConventions::Mac ? row.mac : row.linux_;
      // The bindings ask for Input alone, so the extra mode attribute of an editor must not keep
      // them from matching.
      for (std::string_view context : {"Input", "Input mode=editor"}) {
        const std::unique_ptr<ui::Action> produced = keys.produced(row.keys, {context});
        if (!expected) {
          EXPECT_EQ(produced, nullptr) << row.keys << " in " << context << desktop_name(desktop);
          continue;
        }
        // This has to be an ASSERT, since the next check dereferences the pointer.
        ASSERT_NE(produced, nullptr) << row.keys << " in " << context << desktop_name(desktop);
        EXPECT_TRUE(produced->partial_eq(*expected))
            << row.keys << " in " << context << desktop_name(desktop) << " gave " << produced->name();
      }
      // The input's keys do nothing where no input has the focus.
      EXPECT_EQ(keys.produced(row.keys, {"Editing"}), nullptr) << row.keys << desktop_name(desktop);
    }
    // Every binding of the table is one of the rows above, all in the input's context.
    for (const ui::KeyBinding& binding : bindings) {
      // Keys are compared as parsed keystrokes, not as text, and the row must have an action in
      // this desktop's column. A binding whose key is listed as unbound here therefore fails too.
      // With the loop above, table and bindings are checked against each other in both directions.
      const auto row = std::ranges::find_if(table, [&](const Row& r) {
        return ui::parse_keystroke(r.keys)->matches(binding.keystroke()) &&
               (desktop == KeyConventions::Mac ? r.mac : r.linux_) != nullptr;
      });
      EXPECT_NE(row, table.end()) << binding.keystroke().to_string() << desktop_name(desktop);
      EXPECT_EQ(binding.predicate(), ui::KeyContext::parse("Input").value());
    }
  }
  // The search above would not notice a key that is bound twice, but the count does. The table has
  // 60 rows with a macOS action, and secondary-enter and cmd-enter are one key there, which leaves
  // 59.
  EXPECT_EQ(state::default_key_bindings(KeyConventions::Mac).size(), 59u);
}

// The widget tables that the library's init binds, each key in its widget's context.
TEST(LibraryKeys, EachWidgetsKeysProduceTheirActionsInItsContext) {
  using namespace base::actions;
  struct Row {
    const char* keys;
    const char* context;
    std::shared_ptr<const ui::Action> action;  // none: the key does nothing there
  };
  // The null rows matter as much as the others: enter in a Sheet or a Tree, space in a Combobox
  // and cmd-v in a TextView have to stay unbound. NumberInput and TimeField share the Increment
  // and Decrement actions.
  const std::vector<Row> table = {
      {"escape", "Dialog", act(Cancel{})},
      {"enter", "Dialog", act(Confirm{.secondary = false})},
      {"escape", "Popover", act(Cancel{})},
      {"enter", "Popover", act(Confirm{.secondary = false})},
      {"space", "Popover", act(Confirm{.secondary = false})},
      {"escape", "Sheet", act(Cancel{})},
      {"enter", "Sheet", nullptr},
      {"up", "Combobox", act(SelectUp{})},
      {"down", "Combobox", act(SelectDown{})},
      {"enter", "Combobox", act(Confirm{.secondary = false})},
      {"cmd-enter", "Combobox", act(Confirm{.secondary = true})},
      {"escape", "Combobox", act(Cancel{})},
      {"space", "Combobox", nullptr},
      {"enter", "ColorPicker", act(Confirm{.secondary = false})},
      {"escape", "ColorPicker", act(Cancel{})},
      {"up", "Select", act(SelectUp{})},
      {"down", "Select", act(SelectDown{})},
      {"enter", "Select", act(Confirm{.secondary = false})},
      {"cmd-enter", "Select", act(Confirm{.secondary = true})},
      {"escape", "Select", act(Cancel{})},
      {"up", "NumberInput", act(base::number_input::Increment{})},
      {"down", "NumberInput", act(base::number_input::Decrement{})},
      {"up", "TimeField", act(base::number_input::Increment{})},
      {"down", "TimeField", act(base::number_input::Decrement{})},
      {"left", "TimeField", act(SelectLeft{})},
      {"right", "TimeField", act(SelectRight{})},
      {"tab", "TimeField", act(SelectNextColumn{})},
      {"shift-tab", "TimeField", act(SelectPrevColumn{})},
      {"backspace", "TimeField", act(state::Delete{})},  // clears the column, whichever way
      {"delete", "TimeField", act(state::Delete{})},
      {"up", "Tree", act(SelectUp{})},
      {"down", "Tree", act(SelectDown{})},
      {"left", "Tree", act(SelectLeft{})},
      {"right", "Tree", act(SelectRight{})},
      {"enter", "Tree", nullptr},
      {"cmd-c", "TextView", act(state::Copy{})},
      {"cmd-a", "TextView", act(state::SelectAll{})},
      {"cmd-v", "TextView", nullptr},
      {"tab", "Root", act(base::root::Tab{})},
      {"shift-tab", "Root", act(base::root::TabPrev{})},
      {"cmd-c", "Root", act(state::Copy{})},
      {"escape", "Root", nullptr},
      {"backspace", "Input", act(state::Backspace{})},  // the text input's table is among them
  };
  ui::TestAppContext cx;
  base::init(cx.app());
  key_test::KeyDispatch keys(cx);
  // The whole table is run by a lambda so that it can be repeated after a second init; the
  // argument marks the failure messages of that pass.
  const auto check = [&](const char* when) {
    for (const Row& row : table) {
      const std::unique_ptr<ui::Action> produced = keys.produced(row.keys, {row.context});
      if (!row.action) {
        EXPECT_EQ(produced, nullptr) << row.keys << " in " << row.context << when;
        continue;
      }
      ASSERT_NE(produced, nullptr) << row.keys << " in " << row.context << when;
      EXPECT_TRUE(produced->partial_eq(*row.action))
          << row.keys << " in " << row.context << when << " gave " << produced->name();
    }
  };
  check("");
  // Calling init again must neither change the action that a key produces nor bind one of the keys
  // expected to do nothing.
  base::init(cx.app());
  check(" after a second init");
}

// A focused widget's keys come before those of the widgets around it, and what it passes on reaches them: a
// one-line field lets tab, up and down go on, so the focus moves on and a list around it moves its highlight.
TEST(LibraryKeys, TheFocusedWidgetsKeysComeFirstAndWhatItPassesOnReachesTheOnesAroundIt) {
  struct Row {
    const char* keys;
    std::vector<std::string_view> contexts;  // root first
    std::vector<std::string> offered;
  };
  // Actions are offered from the innermost context outwards, the reverse of the order in which the
  // contexts are written, so the input's own action comes before that of the widget around it. In
  // the last row Root is the one that binds cmd-c, as the test before this shows, and Copy is
  // offered just once.
  const std::vector<Row> table = {
      {"tab", {"Root", "Input"}, {"input::IndentInline", "root::Tab"}},
      {"shift-tab", {"Root", "Input"}, {"input::OutdentInline", "root::TabPrev"}},
      {"tab", {"Root", "TimeField"}, {"ui::SelectNextColumn", "root::Tab"}},
      {"up", {"Combobox", "Input"}, {"input::MoveUp", "ui::SelectUp"}},
      {"enter", {"Select", "Input"}, {"input::Enter", "ui::Confirm"}},
      {"escape", {"Dialog", "Input mode=editor"}, {"input::Escape", "ui::Cancel"}},
      {"cmd-c", {"Root", "Tree"}, {"input::Copy"}},
  };
  ui::TestAppContext cx;
  base::init(cx.app());
  key_test::KeyDispatch keys(cx);
  for (const Row& row : table) {
    EXPECT_EQ(keys.offered(row.keys, row.contexts), row.offered) << row.keys << " in " << row.contexts.back();
  }
}

// Which default key strings the focused input handles, per mode and while it accepts edits or not, under each
// desktop's table; the others, and the keys a desktop leaves unbound, pass on to outer listeners.
TEST(InputActions, EachModeHandlesItsActionsAndLetsTheOthersPass) {
  enum Bound { BOTH, MAC, LINUX };
  // The editor and field flags tell whether an input of that mode takes the key itself. The two
  // members after them narrow this down to unlocked inputs and to one desktop.
  struct Row {
    const char* keys;
    bool editor;
    bool field;
    bool editing;  // attached only while the input accepts edits
    Bound bound = BOTH;
  };
  // False does not mean unbound: up yields MoveUp in a field as well, but a one-line field lets it
  // pass, and escape passes in both modes although both desktops bind it.
  const std::vector<Row> table = {
      {"backspace", true, true, true},
      {"shift-backspace", true, true, true},
      {"ctrl-backspace", true, true, true, MAC},
      {"delete", true, true, true},
      {"shift-delete", true, true, true},
      {"cmd-backspace", true, true, true},
      {"cmd-delete", true, true, true},
      {"cmd-shift-backspace", true, true, true, LINUX},
      {"cmd-shift-delete", true, true, true, LINUX},
      {"alt-backspace", true, true, true, MAC},
      {"alt-delete", true, true, true, MAC},
      {"cmd-v", true, true, true},
      {"shift-insert", true, true, true, LINUX},
      {"cmd-x", true, true, true},
      {"left", true, true, false},
      {"right", true, true, false},
      {"shift-left", true, true, false},
      {"shift-right", true, true, false},
      {"up", true, false, false},
      {"down", true, false, false},
      {"shift-up", true, false, false},
      {"shift-down", true, false, false},
      {"pageup", true, false, false},
      {"pagedown", true, false, false},
      {"shift-pageup", true, false, false, LINUX},
      {"shift-pagedown", true, false, false, LINUX},
      {"cmd-alt-up", true, false, false},
      {"cmd-alt-down", true, false, false},
      {"cmd-a", true, true, false},
      {"shift-home", true, true, false},
      {"shift-end", true, true, false},
      {"ctrl-shift-a", true, true, false, MAC},
      {"ctrl-shift-e", true, true, false, MAC},
      {"shift-cmd-left", true, true, false},
      {"shift-cmd-right", true, true, false},
      {"alt-shift-left", true, true, false, MAC},
      {"alt-shift-right", true, true, false, MAC},
      {"home", true, true, false},
      {"end", true, true, false},
      {"ctrl-a", true, true, false, MAC},
      {"cmd-left", true, true, false},
      {"ctrl-e", true, true, false, MAC},
      {"cmd-right", true, true, false},
      {"cmd-up", true, true, false, MAC},
      {"cmd-down", true, true, false, MAC},
      {"cmd-home", true, true, false, LINUX},
      {"cmd-end", true, true, false, LINUX},
      {"alt-left", true, true, false, MAC},
      {"alt-right", true, true, false, MAC},
      {"cmd-shift-up", true, true, false, MAC},
      {"cmd-shift-down", true, true, false, MAC},
      {"cmd-shift-home", true, true, false, LINUX},
      {"cmd-shift-end", true, true, false, LINUX},
      {"cmd-c", true, true, false},
      {"cmd-insert", true, true, false, LINUX},
      {"cmd-.", true, false, false},
      {"enter", true, false, true},
      {"shift-enter", true, false, true},
      {"secondary-enter", true, false, true},
      {"escape", false, false, true},
      {"cmd-z", true, true, true},
      {"cmd-shift-z", true, true, true},
      {"cmd-y", true, true, true, LINUX},
      {"tab", true, false, true},
      {"shift-tab", true, false, true},
      {"cmd-]", true, false, true},
      {"cmd-[", true, false, true},
      {"ctrl-cmd-space", true, true, false},
      {"cmd-f", true, false, false},
      {"cmd-shift-f", true, false, false},
  };
  for (KeyConventions desktop : BOTH_DESKTOPS) {
    for (bool locked : {false, true}) {
      for (const Row& row : table) {
        // New inputs for every row and lock state keep the effect of one key, such as a deletion,
        // from reaching the next.
        EditorHarness editor(Start::Bare);
        FieldHarness field(Start::Bare);
        bind_desktop_keys(editor, desktop);
        bind_desktop_keys(field, desktop);
        // The selection and the clipboard give cut, copy and paste something to work on. Without
        // them, a key passed on for lack of content could look like one that is not handled.
        editor.set_text("ab cd\nef gh");
        field.set_text("ab cd ef");
        editor.set_selections({range(0, 2, 4)});
        field.set_selections({range(0, 2, 4)});
        editor.cx.clipboard().write(ui::ClipboardItem::new_string("x"));
        field.cx.clipboard().write(ui::ClipboardItem::new_string("x"));
        // The two inputs are locked in different ways, read-only and disabled, and both have to
        // drop the editing listeners.
        editor.update([&](auto& s, auto&) { s.read_only = locked; });
        field.update([&](auto& s, auto&) { s.disabled = locked; });
        // Drawn again after the flag changes, because the set of attached listeners depends on it.
        editor.draw_node();
        field.draw_node();
        // A LINUX row compares false with true on macOS, which makes it unbound, and false with
        // false on Linux, which makes it bound. A MAC row works the other way round.
        const bool bound = row.bound == BOTH || (row.bound == MAC) == (desktop == KeyConventions::Mac);
        // Locking affects only the editing rows: backspace then passes on, while left and cmd-c
        // are still handled.
        const bool attached = bound && !(row.editing && locked);
        EXPECT_EQ(editor.press_key(row.keys), row.editor && attached) << row.keys << locked << desktop_name(desktop);
        EXPECT_EQ(field.press_key(row.keys), row.field && attached) << row.keys << locked << desktop_name(desktop);
      }
    }
  }
}

// What each desktop's editing keys do in the editor, from "three fo|ur five" on the second line; a key the
// desktop leaves unbound changes nothing.
TEST(InputActions, EachDesktopsEditingKeysDoWhatItsTextFieldsDo) {
  struct Row {
    KeyConventions desktop;
    const char* keys;
    std::string text;
    std::size_t start, end;
  };
  // The second line starts at 8, the word four covers 14..18 and the text ends at 23. The caret
  // starts at 16, in the middle of that word.
  const std::string TEXT = "one two\nthree four five";
  constexpr auto LINUX = KeyConventions::Linux;
  constexpr auto MAC = KeyConventions::Mac;
  // Keys separated by spaces are pressed in turn. In the row with cmd-insert, 16..18 is selected
  // and "ur" is copied, right collapses the selection to 18, and the paste puts "ur" there and
  // leaves the caret at 20. In the last macOS row, cmd-z brings the deleted text back and cmd-y is
  // unbound, so the starting text and caret remain; the same keys on Linux redo the deletion.
  const std::vector<Row> table = {
      {LINUX, "home", TEXT, 8, 8},
      {LINUX, "shift-end", TEXT, 16, 23},
      {LINUX, "cmd-left", TEXT, 14, 14},
      {LINUX, "cmd-right", TEXT, 18, 18},
      {LINUX, "cmd-shift-left", TEXT, 14, 16},
      {LINUX, "cmd-shift-right", TEXT, 16, 18},
      {LINUX, "cmd-home", TEXT, 0, 0},
      {LINUX, "cmd-end", TEXT, 23, 23},
      {LINUX, "cmd-shift-home", TEXT, 0, 16},
      {LINUX, "cmd-shift-end", TEXT, 16, 23},
      {LINUX, "cmd-backspace", "one two\nthree ur five", 14, 14},
      {LINUX, "cmd-delete", "one two\nthree fo five", 16, 16},
      {LINUX, "cmd-shift-backspace", "one two\nur five", 8, 8},
      {LINUX, "cmd-shift-delete", "one two\nthree fo", 16, 16},
      {LINUX, "cmd-backspace cmd-z cmd-y", "one two\nthree ur five", 14, 14},
      {LINUX, "cmd-backspace cmd-z cmd-shift-z", "one two\nthree ur five", 14, 14},
      {LINUX, "cmd-shift-right shift-delete", "one two\nthree fo five", 16, 16},
      {LINUX, "shift-delete", TEXT, 16, 16},  // nothing selected, nothing cut
      {LINUX, "cmd-shift-right cmd-insert right shift-insert", "one two\nthree fourur five", 20, 20},
      {LINUX, "cmd-up", TEXT, 16, 16},
      {LINUX, "cmd-down", TEXT, 16, 16},
      {LINUX, "alt-left", TEXT, 16, 16},
      {LINUX, "ctrl-a", TEXT, 16, 16},
      {MAC, "cmd-left", TEXT, 8, 8},
      {MAC, "cmd-right", TEXT, 23, 23},
      {MAC, "alt-left", TEXT, 14, 14},
      {MAC, "alt-right", TEXT, 18, 18},
      {MAC, "ctrl-a", TEXT, 8, 8},
      {MAC, "ctrl-e", TEXT, 23, 23},
      {MAC, "cmd-up", TEXT, 0, 0},
      {MAC, "cmd-down", TEXT, 23, 23},
      {MAC, "cmd-backspace", "one two\nur five", 8, 8},
      {MAC, "cmd-delete", "one two\nthree fo", 16, 16},
      {MAC, "alt-backspace", "one two\nthree ur five", 14, 14},
      {MAC, "ctrl-backspace", "one two\nthree fur five", 15, 15},
      {MAC, "shift-delete", "one two\nthree for five", 16, 16},
      {MAC, "cmd-home", TEXT, 16, 16},
      {MAC, "cmd-backspace cmd-z cmd-y", TEXT, 16, 16},
  };
  for (const Row& row : table) {
    // Each row has its own clipboard and undo history, so a paste or redo sees only what that row
    // did.
    EditorHarness h(Start::Bare);
    bind_desktop_keys(h, row.desktop);
    h.set_text(TEXT, 16);
    h.keys(row.keys);
    EXPECT_EQ(h.text(), row.text) << row.keys << desktop_name(row.desktop);
    // The offsets are in order whichever way the selection grew: cmd-shift-left from 16 gives 14,
    // 16. A bare caret has both equal.
    EXPECT_EQ(h.state().selections.active().start, row.start) << row.keys << desktop_name(row.desktop);
    EXPECT_EQ(h.state().selections.active().end, row.end) << row.keys << desktop_name(row.desktop);
  }
}

// Shift with a page key selects a page of rows on Linux; the page keys alone move.
TEST(InputActions, ShiftWithThePageKeysSelectsAPageOnLinux) {
  EditorHarness h(Start::Bare);
  bind_desktop_keys(h, KeyConventions::Linux);
  // Every row but the last takes two bytes, a letter and its newline, so row n starts at offset 2n
  // and a page of two rows is 4 bytes.
  h.set_text("a\nb\nc\nd\ne\nf", 0);
  // The page length follows from the painted height, so this has to come before the page keys.
  h.paint({.bounds = {{0, 0}, {400, 40}}});  // two rows a page
  const auto selected = [&] {
    const Selection& s = h.state().selections.active();
    return std::pair{s.start, s.end};
  };
  h.keys("shift-pagedown");
  EXPECT_EQ(selected(), std::pair(std::size_t{0}, std::size_t{4}));
  h.keys("shift-pagedown");
  EXPECT_EQ(selected(), std::pair(std::size_t{0}, std::size_t{8}));
  // The anchor stays at 0 and only the moving end goes back, from 8 to 4, so the selection
  // shrinks.
  h.keys("shift-pageup");
  EXPECT_EQ(selected(), std::pair(std::size_t{0}, std::size_t{4}));
  // The plain key drops the selection and goes on from its moving end: 4 plus one page is 8.
  h.keys("pagedown");
  EXPECT_EQ(selected(), std::pair(std::size_t{8}, std::size_t{8}));
}

// Key strings reach the handler of their action: the effect on "ab cd" with "b c" selected.
TEST(InputActions, KeyStringsReachTheirHandlers) {
  struct Row {
    const char* keys;
    std::string text;
    std::size_t start, end;
  };
  // The selection covers 1..4. Left collapses it to its start and right to its end, without a
  // further step. Both deleting keys remove just the selection, and the paste puts P in its place,
  // which leaves the caret at 2.
  const std::vector<Row> table = {
      {"backspace", "ad", 1, 1}, {"delete", "ad", 1, 1},   {"left", "ab cd", 1, 1},
      {"right", "ab cd", 4, 4},  {"cmd-a", "ab cd", 0, 5}, {"home", "ab cd", 0, 0},
      {"end", "ab cd", 5, 5},    {"cmd-v", "aPd", 2, 2},   {"cmd-x", "ad", 1, 1},
  };
  for (const Row& row : table) {
    // No desktop's table is bound here, so the keys work through the harness's default start. The
    // rows use only keys that have the same action on both desktops.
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
  // Counts the actions that get past the input to the app, which has to be none by the end.
  cx.app().on_action<state::Copy>([&](const state::Copy&, ui::App&) { ++outer; });
  {
    // This handle goes out of scope with the block, while the dispatch tree that the window
    // presents still holds the listeners made for the input.
    auto input = state::Editor::create(window, cx.app());
    // The tree is filled by hand in the order that drawing needs: push a node, give it the input's
    // focus id, attach the listeners, pop the node and present the frame. Dispatch then finds the
    // node through the focus.
    ui::DispatchTree& tree = window.next_dispatch_tree();
    tree.push_node();
    input.update(cx.app(), [&](state::Editor& s, ui::Context<state::Editor>& c) {
      tree.set_focus_id(s.focus_handle.id());
      for (auto& [type, listener] : state::input_action_listeners(s, c)) {
        // Done before the listener is moved into the tree below, since it cannot be called from
        // here afterwards. The flag is set first, so that only the listener could have cleared it.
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
  // The listener outlives its input and still takes the action: dispatch reports it as handled and
  // the app's handler does not run, although there is no input left to copy from.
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
  // Members are initialized in the order of their declaration, so the harness has to stand first:
  // its window and app are used here.
  ui::Entity<state::Editor> other = state::Editor::create(h.window, h.cx.app());
  // Holds the subscriptions of both inputs for as long as the fixture lives. Being declared last,
  // they are dropped before the inputs and the window.
  std::vector<ui::Subscription> wiring;

  TwoInputs() {
    for (auto* input : {&h.input, &other}) {
      input->update(h.cx.app(), [&](state::Editor& s, ui::Context<state::Editor>& c) {
        for (auto& sub : state::subscribe_focus_and_keystrokes(s, h.window, c)) wiring.push_back(std::move(sub));
      });
    }
    h.window.set_active(true);
  }
  // Takes two reads, because the input's state holds only a handle to the cursor, which is an
  // entity of its own.
  const base::input::blink_cursor::BlinkCursor& caret(const ui::Entity<state::Editor>& input) {
    return input.read(h.cx.app()).blink_cursor.read(h.cx.app());
  }
};

TEST(InputFocus, FocusStartsTheCaretAndKeystrokesPauseOnlyTheFocusedOne) {
  TwoInputs t;
  // Focus passes through the other input and ends on the harness's own within one update.
  t.h.update([&](auto& s, auto&) {
    t.other.read(t.h.cx.app()).focus_handle.focus(t.h.window);
    s.focus_handle.focus(t.h.window);
  });
  // A stopped cursor has epoch 0, so a higher value shows that the focus has started this one.
  EXPECT_GT(t.caret(t.h.input).epoch, 0u);
  // The editor is empty and the caret has nowhere to go, so it is the keystroke itself that pauses
  // the blinking.
  t.h.keys("right");
  EXPECT_TRUE(t.caret(t.h.input).paused);
  EXPECT_FALSE(t.caret(t.other).paused);
}

// Text the owner puts in (an applied fix, an accepted rewrite) keeps the caret solid as typed text does: shown at
// once from a dark phase, held for the pause, then blinking on.
TEST(InputFocus, TheOwnersReplacePausesTheCaretAsTypingDoes) {
  using namespace std::chrono_literals;
  using Edit = std::function<void(state::Editor&, ui::Window&, ui::Context<state::Editor>&)>;
  // Both ways of putting in the text share one signature, so they go through the same timing
  // checks: the first as typed text without a range, the second through the state's own replace.
  const std::pair<const char*, Edit> edits[] = {
      {"typed", [](auto& s, auto& w, auto& c) { state::replace_text_in_range(s, std::nullopt, "x", w, c); }},
      {"the owner's replace", [](auto& s, auto& w, auto& c) { s.replace("x", w, c); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    TwoInputs t;
    t.h.update([&](auto& s, auto&) { s.focus_handle.focus(t.h.window); });
    // The caret blinks every 500 ms, so it is hidden at this point. If it were still shown, its
    // being visible after the edit would prove nothing.
    t.h.cx.advance_clock(500ms);
    ASSERT_FALSE(t.caret(t.h.input).visible) << "a dark phase of the blink";
    t.h.update([&](auto& s, auto& c) { edit(s, t.h.window, c); });
    EXPECT_EQ(t.h.text(), "x");
    EXPECT_TRUE(t.caret(t.h.input).visible);
    // The pause lasts 300 ms from the edit: at 299 ms the caret is still shown, at 300 ms it goes
    // dark, and 500 ms later it is shown again.
    t.h.cx.advance_clock(299ms);
    EXPECT_TRUE(t.caret(t.h.input).visible) << "inside the pause";
    t.h.cx.advance_clock(1ms);
    EXPECT_FALSE(t.caret(t.h.input).visible) << "the blink resumes";
    t.h.cx.advance_clock(500ms);
    EXPECT_TRUE(t.caret(t.h.input).visible);
  }
}

TEST(InputFocus, ReactivatingTheWindowRestartsTheFocusedCaretOnly) {
  TwoInputs t;
  // Focusing may already start the caret, so it is stopped by hand. That brings the epoch to 0,
  // and a later rise can come only from the window becoming active again.
  t.h.update([&](auto& s, auto& c) {
    s.focus_handle.focus(t.h.window);
    state::detail::stop_blink_cursor(s, c);
  });
  t.h.window.set_active(false);
  // Lets the pending work finish before the epoch is read; losing activation must not start the
  // caret.
  t.h.cx.run_until_parked();
  EXPECT_EQ(t.caret(t.h.input).epoch, 0u);
  t.h.window.set_active(true);
  t.h.cx.run_until_parked();
  EXPECT_GT(t.caret(t.h.input).epoch, 0u);
  // The other input has the same wiring but never had the focus, so activation leaves its caret
  // alone.
  EXPECT_EQ(t.caret(t.other).epoch, 0u);
}

}  // namespace focus_wiring
