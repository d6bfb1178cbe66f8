#pragma once

// The actions of the text input. Each registers itself under "input::" and its type name before `main`; all but
// Enter are unit types. Key bindings produce them (dispatch/key_bindings.h) and the input's listeners answer them
// (dispatch/input_dispatch.h).

#include <string_view>

#include "ui/action.h"

namespace base::input::state {

KELDO_UI_UNIT_ACTION("input", Backspace);
KELDO_UI_UNIT_ACTION("input", Delete);
KELDO_UI_UNIT_ACTION("input", DeleteToBeginningOfLine);
KELDO_UI_UNIT_ACTION("input", DeleteToEndOfLine);
KELDO_UI_UNIT_ACTION("input", DeleteToPreviousWordStart);
KELDO_UI_UNIT_ACTION("input", DeleteToNextWordEnd);
KELDO_UI_UNIT_ACTION("input", Escape);
KELDO_UI_UNIT_ACTION("input", Paste);
KELDO_UI_UNIT_ACTION("input", Cut);
KELDO_UI_UNIT_ACTION("input", Copy);
KELDO_UI_UNIT_ACTION("input", Undo);
KELDO_UI_UNIT_ACTION("input", Redo);
KELDO_UI_UNIT_ACTION("input", IndentInline);
KELDO_UI_UNIT_ACTION("input", OutdentInline);
KELDO_UI_UNIT_ACTION("input", Indent);
KELDO_UI_UNIT_ACTION("input", Outdent);
KELDO_UI_UNIT_ACTION("input", MoveLeft);
KELDO_UI_UNIT_ACTION("input", MoveRight);
KELDO_UI_UNIT_ACTION("input", MoveUp);
KELDO_UI_UNIT_ACTION("input", MoveDown);
KELDO_UI_UNIT_ACTION("input", MovePageUp);
KELDO_UI_UNIT_ACTION("input", MovePageDown);
KELDO_UI_UNIT_ACTION("input", SelectPageUp);
KELDO_UI_UNIT_ACTION("input", SelectPageDown);
KELDO_UI_UNIT_ACTION("input", AddCursorAbove);
KELDO_UI_UNIT_ACTION("input", AddCursorBelow);
KELDO_UI_UNIT_ACTION("input", SelectAll);
KELDO_UI_UNIT_ACTION("input", SelectToStartOfLine);
KELDO_UI_UNIT_ACTION("input", SelectToEndOfLine);
KELDO_UI_UNIT_ACTION("input", SelectToPreviousWordStart);
KELDO_UI_UNIT_ACTION("input", SelectToNextWordEnd);
KELDO_UI_UNIT_ACTION("input", MoveHome);
KELDO_UI_UNIT_ACTION("input", MoveEnd);
KELDO_UI_UNIT_ACTION("input", MoveToStart);
KELDO_UI_UNIT_ACTION("input", MoveToEnd);
KELDO_UI_UNIT_ACTION("input", MoveToPreviousWord);
KELDO_UI_UNIT_ACTION("input", MoveToNextWord);
KELDO_UI_UNIT_ACTION("input", MoveToStartOfLine);
KELDO_UI_UNIT_ACTION("input", MoveToEndOfLine);
KELDO_UI_UNIT_ACTION("input", SelectToStart);
KELDO_UI_UNIT_ACTION("input", SelectToEnd);
KELDO_UI_UNIT_ACTION("input", ShowCharacterPalette);
KELDO_UI_UNIT_ACTION("input", ActivateToken);
KELDO_UI_UNIT_ACTION("input", Search);
KELDO_UI_UNIT_ACTION("input", Replace);
KELDO_UI_UNIT_ACTION("input", ToggleCodeActions);
KELDO_UI_UNIT_ACTION("input", ShowCompletions);
KELDO_UI_UNIT_ACTION("input", GoToDefinition);

// A line break or a submit. The flags reach the owner unchanged in the input's Enter event; an Enter exists only
// as bound in code, never built from JSON.
struct Enter {
  static constexpr std::string_view action_name = "input::Enter";
  bool secondary = false;
  bool shift = false;
  bool operator==(const Enter&) const = default;
};
KELDO_UI_REGISTER_ACTION(Enter);

}  // namespace base::input::state
