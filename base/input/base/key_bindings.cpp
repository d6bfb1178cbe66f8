/*
 * Fills the key map with the text input's default keys. One function hands over a single table
 * that pairs each keystroke with an action value; the input's root element carries the same key
 * context and the listeners for its actions, so a key pressed there travels through this table to
 * a listener. Most of the action types are the input's own, while the four plain selection steps
 * are the library's shared ones. Nothing is kept here between calls.
 */
#include "base/input/base/key_bindings.h"

#include <string_view>

#include "base/actions.h"
#include "base/input/base/actions.h"
#include "ui/app.h"
#include "ui/keymap.h"

namespace base::input::state {

// base::init already calls this among the other widgets' tables, so start-up code that runs
// base::init should not call it as well, or the same table goes to the key map twice.
void init(ui::App& app) {
  // Must match the name the input's root element sets with key_context in render.h. The two are
  // separate string literals, so changing one alone still compiles but leaves these bindings
  // without an element to match. The document editor's "Input mode=editor" matches this name too.
  constexpr std::string_view CONTEXT = "Input";
  using namespace base::actions;
  // SelectLeft, SelectRight, SelectUp and SelectDown resolve through the using directive to
  // base::actions; a type of the same name declared in base::input::state would be found first and
  // silently take their place. Several keys may share one action: home, ctrl-a and cmd-left all
  // give MoveHome, which has no fields, so its listener cannot see which was pressed. Enter
  // carries flags instead: shift-enter sets only shift, secondary-enter only secondary, and no
  // entry sets both.
  app.bind_keys(ui::key_table(CONTEXT, {
                                           {"backspace", Backspace{}},
                                           {"shift-backspace", Backspace{}},
                                           {"ctrl-backspace", Backspace{}},
                                           {"delete", Delete{}},
                                           {"shift-delete", Delete{}},
                                           {"cmd-backspace", DeleteToBeginningOfLine{}},
                                           {"cmd-delete", DeleteToEndOfLine{}},
                                           {"alt-backspace", DeleteToPreviousWordStart{}},
                                           {"alt-delete", DeleteToNextWordEnd{}},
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
                                           {"ctrl-shift-a", SelectToStartOfLine{}},
                                           {"ctrl-shift-e", SelectToEndOfLine{}},
                                           {"shift-cmd-left", SelectToStartOfLine{}},
                                           {"shift-cmd-right", SelectToEndOfLine{}},
                                           {"alt-shift-left", SelectToPreviousWordStart{}},
                                           {"alt-shift-right", SelectToNextWordEnd{}},
                                           {"ctrl-cmd-space", ShowCharacterPalette{}},
                                           {"cmd-a", SelectAll{}},
                                           {"cmd-c", Copy{}},
                                           {"cmd-x", Cut{}},
                                           {"cmd-v", Paste{}},
                                           {"ctrl-a", MoveHome{}},
                                           {"cmd-left", MoveHome{}},
                                           {"ctrl-e", MoveEnd{}},
                                           {"cmd-right", MoveEnd{}},
                                           {"cmd-z", Undo{}},
                                           {"cmd-shift-z", Redo{}},
                                           {"cmd-up", MoveToStart{}},
                                           {"cmd-down", MoveToEnd{}},
                                           {"alt-left", MoveToPreviousWord{}},
                                           {"alt-right", MoveToNextWord{}},
                                           {"cmd-shift-up", SelectToStart{}},
                                           {"cmd-shift-down", SelectToEnd{}},
                                           {"cmd-.", ToggleCodeActions{}},
                                           {"cmd-f", Search{}},
                                           {"cmd-shift-f", Replace{}},
                                       }));
}

}  // namespace base::input::state
