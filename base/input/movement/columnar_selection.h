#pragma once

// The document editor's ways to add carets in a column: one caret above or below every selection's head, and a
// box of selections, one per display row, between two corners of a pointer drag.

#include <cstddef>

#include "base/input/state/state.h"

namespace base::input::state {

// Adds a caret `delta` display rows from every selection's head, at the head's preferred column, so repeated use
// builds a straight column. A target with no row in that direction, or with a caret already, is skipped. The
// active selection stays and nothing merges.
template <kind::InputModeKind M>
void add_cursor_vertical(InputBaseState<M>& self, std::ptrdiff_t delta, ui::Context<InputBaseState<M>>& cx);

// Replaces every selection by a box: one selection per display row between the anchor's and the head's rows,
// from the left to the right column of the two corners. `*_extra` counts the columns the pointer was past the end
// of its row, so a box can be dragged through short rows; rows shorter than the left column give empty
// selections at their ends. The topmost row is the active selection.
template <kind::InputModeKind M>
void build_columnar_selection(InputBaseState<M>& self, std::size_t anchor, std::size_t anchor_extra, std::size_t head,
                              std::size_t head_extra, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
