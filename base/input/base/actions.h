#pragma once

// The actions of the text input. Each registers itself under "input::" and its type name before `main`; all but
// Enter are unit types. Key bindings produce them (key_bindings.h) and the input's listeners answer them
// (input_dispatch.h).

#include <string_view>

#include "ui/action.h"

namespace base::input::state {

#define KELDO_INPUT_UNIT_ACTION(Type)                                       \
  struct Type {                                                             \
    static constexpr std::string_view action_name = "input::" #Type;        \
    bool operator==(const Type&) const = default;                           \
  };                                                                        \
  KELDO_UI_REGISTER_ACTION(Type)

KELDO_INPUT_UNIT_ACTION(Backspace);
KELDO_INPUT_UNIT_ACTION(Delete);
KELDO_INPUT_UNIT_ACTION(DeleteToBeginningOfLine);
KELDO_INPUT_UNIT_ACTION(DeleteToEndOfLine);
KELDO_INPUT_UNIT_ACTION(DeleteToPreviousWordStart);
KELDO_INPUT_UNIT_ACTION(DeleteToNextWordEnd);
KELDO_INPUT_UNIT_ACTION(Escape);
KELDO_INPUT_UNIT_ACTION(Paste);
KELDO_INPUT_UNIT_ACTION(Cut);
KELDO_INPUT_UNIT_ACTION(Copy);
KELDO_INPUT_UNIT_ACTION(Undo);
KELDO_INPUT_UNIT_ACTION(Redo);
KELDO_INPUT_UNIT_ACTION(IndentInline);
KELDO_INPUT_UNIT_ACTION(OutdentInline);
KELDO_INPUT_UNIT_ACTION(Indent);
KELDO_INPUT_UNIT_ACTION(Outdent);
KELDO_INPUT_UNIT_ACTION(MoveLeft);
KELDO_INPUT_UNIT_ACTION(MoveRight);
KELDO_INPUT_UNIT_ACTION(MoveUp);
KELDO_INPUT_UNIT_ACTION(MoveDown);
KELDO_INPUT_UNIT_ACTION(MovePageUp);
KELDO_INPUT_UNIT_ACTION(MovePageDown);
KELDO_INPUT_UNIT_ACTION(AddCursorAbove);
KELDO_INPUT_UNIT_ACTION(AddCursorBelow);
KELDO_INPUT_UNIT_ACTION(SelectAll);
KELDO_INPUT_UNIT_ACTION(SelectToStartOfLine);
KELDO_INPUT_UNIT_ACTION(SelectToEndOfLine);
KELDO_INPUT_UNIT_ACTION(SelectToPreviousWordStart);
KELDO_INPUT_UNIT_ACTION(SelectToNextWordEnd);
KELDO_INPUT_UNIT_ACTION(MoveHome);
KELDO_INPUT_UNIT_ACTION(MoveEnd);
KELDO_INPUT_UNIT_ACTION(MoveToStart);
KELDO_INPUT_UNIT_ACTION(MoveToEnd);
KELDO_INPUT_UNIT_ACTION(MoveToPreviousWord);
KELDO_INPUT_UNIT_ACTION(MoveToNextWord);
KELDO_INPUT_UNIT_ACTION(MoveToStartOfLine);
KELDO_INPUT_UNIT_ACTION(MoveToEndOfLine);
KELDO_INPUT_UNIT_ACTION(SelectToStart);
KELDO_INPUT_UNIT_ACTION(SelectToEnd);
KELDO_INPUT_UNIT_ACTION(ShowCharacterPalette);
KELDO_INPUT_UNIT_ACTION(ActivateToken);
KELDO_INPUT_UNIT_ACTION(Search);
KELDO_INPUT_UNIT_ACTION(Replace);
KELDO_INPUT_UNIT_ACTION(ToggleCodeActions);
KELDO_INPUT_UNIT_ACTION(ShowCompletions);
KELDO_INPUT_UNIT_ACTION(GoToDefinition);

#undef KELDO_INPUT_UNIT_ACTION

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
