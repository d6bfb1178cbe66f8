/*
 * Builds the input's default key bindings from literal tables and hands them to the application.
 * default_key_bindings starts with the chords both desktops share and appends the table of the one
 * desktop asked for; init asks for the desktop of this build. No chord is spelled in both the
 * shared table and a desktop table, so the order of the two parts never decides which action a key
 * runs. A chord whose meaning differs by desktop belongs in the desktop tables, not in the shared
 * one.
 */
#include "base/input/dispatch/key_bindings.h"

#include <string_view>
#include <utility>

#include "base/actions.h"
#include "base/input/state/actions.h"
#include "ui/app.h"
#include "ui/keymap.h"

namespace base::input::state {

namespace {

// One name for all the tables, so that no default binding lands in another context through a
// misspelling.
constexpr std::string_view CONTEXT = "Input";

using namespace base::actions;

// The keys both desktops agree on.
std::vector<ui::KeyBinding> shared_keys() {
  // Enter is one action with two flags: the plain key sets neither, Shift sets only `shift`,
  // secondary sets only `secondary`, and no chord here sets both. Shift+Backspace needs its own
  // row because a chord with Shift is not the bare key; without it, Backspace pressed with Shift
  // still held would find no binding here.
  return ui::key_table(CONTEXT, {
                                    {"backspace", Backspace{}},
                                    {"shift-backspace", Backspace{}},
                                    {"delete", Delete{}},
                                    {"enter", Enter{.secondary = false, .shift = false}},
                                    {"shift-enter", Enter{.secondary = false, .shift = true}},
                                    {"secondary-enter", Enter{.secondary = true, .shift = false}},
                                    {"escape", Escape{}},
                                    {"up", MoveUp{}},
                                    {"down", MoveDown{}},
                                    {"left", MoveLeft{}},
                                    {"right", MoveRight{}},
                                    {"pageup", MovePageUp{}},
                                    {"pagedown", MovePageDown{}},
                                    {"tab", IndentInline{}},
                                    {"shift-tab", OutdentInline{}},
                                    {"cmd-]", Indent{}},
                                    {"cmd-[", Outdent{}},
                                    {"shift-left", SelectLeft{}},
                                    {"shift-right", SelectRight{}},
                                    {"shift-up", SelectUp{}},
                                    {"shift-down", SelectDown{}},
                                    {"cmd-alt-up", AddCursorAbove{}},
                                    {"cmd-alt-down", AddCursorBelow{}},
                                    {"home", MoveHome{}},
                                    {"end", MoveEnd{}},
                                    {"shift-home", SelectToStartOfLine{}},
                                    {"shift-end", SelectToEndOfLine{}},
                                    {"ctrl-cmd-space", ShowCharacterPalette{}},
                                    {"cmd-a", SelectAll{}},
                                    {"cmd-c", Copy{}},
                                    {"cmd-x", Cut{}},
                                    {"cmd-v", Paste{}},
                                    {"cmd-z", Undo{}},
                                    {"cmd-shift-z", Redo{}},
                                    {"cmd-.", ToggleCodeActions{}},
                                    {"cmd-f", Search{}},
                                    {"cmd-shift-f", Replace{}},
                                });
}

// Some rows give a further chord to an action that the shared table binds too: ctrl-a and cmd-left
// run MoveHome just as home does. The word moves, MoveToStart and MoveToEnd have no shared chord,
// so removing their row here takes the command off the macOS keyboard.
std::vector<ui::KeyBinding> mac_keys() {
  return ui::key_table(CONTEXT, {
                                    {"ctrl-backspace", Backspace{}},
                                    {"shift-delete", Delete{}},
                                    {"cmd-backspace", DeleteToBeginningOfLine{}},
                                    {"cmd-delete", DeleteToEndOfLine{}},
                                    {"alt-backspace", DeleteToPreviousWordStart{}},
                                    {"alt-delete", DeleteToNextWordEnd{}},
                                    {"ctrl-shift-a", SelectToStartOfLine{}},
                                    {"ctrl-shift-e", SelectToEndOfLine{}},
                                    {"shift-cmd-left", SelectToStartOfLine{}},
                                    {"shift-cmd-right", SelectToEndOfLine{}},
                                    {"alt-shift-left", SelectToPreviousWordStart{}},
                                    {"alt-shift-right", SelectToNextWordEnd{}},
                                    {"ctrl-a", MoveHome{}},
                                    {"cmd-left", MoveHome{}},
                                    {"ctrl-e", MoveEnd{}},
                                    {"cmd-right", MoveEnd{}},
                                    {"cmd-up", MoveToStart{}},
                                    {"cmd-down", MoveToEnd{}},
                                    {"alt-left", MoveToPreviousWord{}},
                                    {"alt-right", MoveToNextWord{}},
                                    {"cmd-shift-up", SelectToStart{}},
                                    {"cmd-shift-down", SelectToEnd{}},
                                });
}

// "cmd" is the Ctrl key here. Shift with any move selects.
std::vector<ui::KeyBinding> linux_keys() {
  // Some of these chords do something else in the macOS table: cmd-left goes back a word instead
  // of to the line's start, cmd-backspace deletes a word instead of the line's beginning, and
  // shift-delete cuts instead of deleting.
  return ui::key_table(CONTEXT, {
                                    {"cmd-backspace", DeleteToPreviousWordStart{}},
                                    {"cmd-delete", DeleteToNextWordEnd{}},
                                    {"cmd-shift-backspace", DeleteToBeginningOfLine{}},
                                    {"cmd-shift-delete", DeleteToEndOfLine{}},
                                    {"cmd-left", MoveToPreviousWord{}},
                                    {"cmd-right", MoveToNextWord{}},
                                    {"cmd-shift-left", SelectToPreviousWordStart{}},
                                    {"cmd-shift-right", SelectToNextWordEnd{}},
                                    {"cmd-home", MoveToStart{}},
                                    {"cmd-end", MoveToEnd{}},
                                    {"cmd-shift-home", SelectToStart{}},
                                    {"cmd-shift-end", SelectToEnd{}},
                                    {"shift-pageup", SelectPageUp{}},
                                    {"shift-pagedown", SelectPageDown{}},
                                    {"cmd-y", Redo{}},
                                    {"shift-delete", Cut{}},
                                    {"cmd-insert", Copy{}},
                                    {"shift-insert", Paste{}},
                                });
}

}  // namespace

std::vector<ui::KeyBinding> default_key_bindings(KeyConventions conventions) {
  std::vector<ui::KeyBinding> bindings = shared_keys();
  // Only the chosen function runs, and the temporary vector it returns lives until the loop ends,
  // so its elements can be moved out rather than copied. With one binding per row, Mac gets 37
  // shared and 22 own, 59 in all; Linux gets 37 and 18, 55 in all.
  for (ui::KeyBinding& own : conventions == KeyConventions::Mac ? mac_keys() : linux_keys()) {
    bindings.push_back(std::move(own));
  }
  return bindings;
}

// The conventions are a parameter of default_key_bindings, so either desktop's set can be built on
// any platform; only this call ties the choice to the build.
void init(ui::App& app) { app.bind_keys(default_key_bindings(PLATFORM_KEY_CONVENTIONS)); }

}  // namespace base::input::state
