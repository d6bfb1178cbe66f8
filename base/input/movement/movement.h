#pragma once

// The caret's motion primitives over an input's state: where a caret may stand, the next and previous stops by
// character, word and display line, the remembered horizontal position of vertical motion, motion by display
// rows, and collapsing to one caret. The movement, selection and deletion commands are built from these.

#include <cstddef>
#include <optional>

#include "base/input/movement/movement_direction.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/state/state.h"

namespace base::input::state {

// An offset and whether, at a soft-wrap boundary, it belongs to the end of the upper row.
struct AffineOffset {
  std::size_t offset = 0;
  bool affinity = false;
  bool operator==(const AffineOffset&) const = default;
};

// Where the caret is: the end of the text being composed, else the active selection's head.
template <kind::InputModeKind M>
std::size_t caret_position(const InputBaseState<M>& self);

// ---- where a caret may stand

// The offset clipped to a character boundary in the direction of `bias`, moved out of an inline token and off
// the middle of a CR LF pair the same way.
template <kind::InputModeKind M>
std::size_t cursor_boundary(const InputBaseState<M>& self, std::size_t offset, rope::Bias bias);

// One character (not a grapheme cluster) to the right; a token and a CR LF pair are crossed whole, and a step
// into folded lines goes on to the start of the fold's last line.
template <kind::InputModeKind M>
std::size_t next_boundary(const InputBaseState<M>& self, std::size_t offset);

// One character to the left; a step into folded lines goes back to the end of the fold's first line.
template <kind::InputModeKind M>
std::size_t previous_boundary(const InputBaseState<M>& self, std::size_t offset);

// The end of the next word; a masked input has no words, only its end.
template <kind::InputModeKind M>
std::size_t next_end_of_word_at(const InputBaseState<M>& self, std::size_t offset);

// The start of the previous word; a masked input goes to 0.
template <kind::InputModeKind M>
std::size_t previous_start_of_word_at(const InputBaseState<M>& self, std::size_t offset);

namespace detail {

// The byte range of the wrap row that shows `offset`; none while the wrap rows do not describe this text.
template <kind::InputModeKind M>
std::optional<ByteRange> wrap_row_at(const InputBaseState<M>& self, std::size_t offset, bool affinity);

}  // namespace detail

// The start of the display row that shows `offset`; from there, the start of its buffer line. Without soft wrap
// the start of the buffer line at once.
template <kind::InputModeKind M>
std::size_t start_of_line_at(const InputBaseState<M>& self, std::size_t offset, bool affinity);

// The end of the display row that shows `offset`; from there, the end of its buffer line. The end of a wrapped
// row is the start of the next one: the caller that puts the caret there gives it the upper row's affinity.
template <kind::InputModeKind M>
std::size_t end_of_line_at(const InputBaseState<M>& self, std::size_t offset, bool affinity);

// ---- the remembered horizontal position

// The x where `offset` was drawn in the last frame and its byte column; none when its line was not laid out.
template <kind::InputModeKind M>
std::optional<cursor::PreferredColumn> preferred_column_at(const InputBaseState<M>& self, std::size_t offset,
                                                           bool affinity);

// The active selection aims vertical motion at where the caret now is.
template <kind::InputModeKind M>
void update_preferred_column(InputBaseState<M>& self);

// ---- vertical motion

// Where a caret at `head` lands `delta` display rows away, aiming at the preferred x (else at the head's own x).
// The row is clamped to the text; without a last layout the head stays where it is.
template <kind::InputModeKind M>
AffineOffset vertical_target(const InputBaseState<M>& self, std::size_t head,
                             std::optional<cursor::PreferredColumn> preferred, bool affinity, std::ptrdiff_t delta);

// Every selection moves `delta` display rows, keeping its preferred column across short lines. With `collapse` a
// non-empty selection starts from its start going up and from its end going down.
template <kind::InputModeKind M>
void move_vertical(InputBaseState<M>& self, std::ptrdiff_t delta, bool collapse, ui::Context<InputBaseState<M>>& cx);

// ---- collapsing to one caret

// One caret at `offset` (at a token's start when it lies inside one), scrolled into view.
template <kind::InputModeKind M>
void move_to_with_affinity(InputBaseState<M>& self, std::size_t offset, bool affinity,
                           ui::Context<InputBaseState<M>>& cx);

// The same caret, the view left where it is: the pointer put it where the writer sees it.
template <kind::InputModeKind M>
void place_caret_with_affinity(InputBaseState<M>& self, std::size_t offset, bool affinity,
                               ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
