#pragma once

// Indentation of the document editor: the indentation a new line receives, and indent and outdent over rows
// (block) or at the carets (inline).

#include <cstddef>
#include <string>

#include "base/input/state/state.h"

namespace base::input::state {

namespace detail {

// The run of indentation whitespace that starts at `offset`.
std::string indent_run_at(const rope::Rope& text, std::size_t offset);

}  // namespace detail

// The indentation of a line that a line break at `offset` starts: the indentation of the display line holding
// the offset (or the whitespace after the line's end when it is longer), one level more after an opener and one
// level less before a closer, where the language rules apply.
template <kind::InputModeKind M>
std::string indent_of_next_line_at(const InputBaseState<M>& self, std::size_t offset);

// Indent or outdent: every row the selections touch (`block`, or any selection not empty), else at each caret.
// One undo step that restores the selections. A disabled, read-only or auto-growing input lets the action go on.
template <kind::InputModeKind M>
void apply_indent(InputBaseState<M>& self, bool outdent, bool block, ui::Window& window,
                  ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
