#pragma once

// The handlers of the keyboard commands that move carets and extend selections: by character, word, display line,
// to the ends of the text, by display row and by page, adding carets above and below, and selecting everything.
// Move commands collapse every selection to a caret; Select commands move each head and keep its tail. The
// document editor moves by display lines and rows; a one-line field takes line motion to the ends of its text and
// leaves the vertical commands to the elements around it.

#include "base/input/movement/columnar_selection.h"
#include "base/input/movement/movement.h"

namespace base::input::state {

// ---- by character

template <kind::InputModeKind M>
void move_left(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_right(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_left(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_right(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// ---- by word

template <kind::InputModeKind M>
void move_to_previous_word(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_to_next_word(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_previous_word_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_next_word_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// ---- by display line (a one-line field: the whole text)

template <kind::InputModeKind M>
void move_home(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_start_of_line(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_end_of_line(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// ---- to the ends of the text

template <kind::InputModeKind M>
void move_to_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_to_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_to_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// ---- by display row and page (document editor)

template <kind::InputModeKind M>
void move_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// Page motion needs the last frame's line height; before the first paint it does nothing at all.
template <kind::InputModeKind M>
void move_page_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void move_page_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_page_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void select_page_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// ---- carets above and below, everything

template <kind::InputModeKind M>
void add_cursor_above(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void add_cursor_below(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// One selection over the whole text; it keeps its direction and does not scroll.
template <kind::InputModeKind M>
void select_all(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
