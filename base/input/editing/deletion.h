#pragma once

// The handlers of the deletion commands. Each caret widens to a range by the command's rule (a character, a word,
// the rest of the display line) and each selection that is not empty goes whole; all of it is deleted in one
// replacement, as one undo step. Backspace first gives the key back to the owner at the start of the text.

#include "base/input/state/state.h"

namespace base::input::state {

// One character back. A single caret at the start of the text lets the key go on to the owner; one between an
// opener and its closer deletes both.
template <kind::InputModeKind M>
void backspace(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// One character forward; nothing at the end of the text.
template <kind::InputModeKind M>
void delete_(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Back to the start of the display line; at a line's start the line joins the one before it. A one-line field
// deletes back to the start of its text.
template <kind::InputModeKind M>
void delete_to_beginning_of_line(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// On to the end of the display line; at a line's end its line break goes. A one-line field deletes to the end of
// its text.
template <kind::InputModeKind M>
void delete_to_end_of_line(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void delete_to_previous_word_start(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void delete_to_next_word_end(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
