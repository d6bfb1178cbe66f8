#pragma once

// Pointer input of a text input: press, release, hover moves and drags turn into carets and selections. A window
// point is resolved through the last frame's layout; a drag past the top or bottom edge of the document editor
// starts the edge auto-scroll. The one-line input resolves by x alone and has no added carets, box selections or
// auto-scroll.

#include <cstddef>

#include "base/input/pointer/scroll_input.h"
#include "base/input/state/state.h"
#include "ui/input_events.h"

namespace base::input::state {

// The text position under a point.
struct ResolvedPosition {
  std::size_t offset = 0;
  // The end of a soft-wrapped row that is not its line's last: a caret there belongs to the upper row.
  bool upstream = false;
  // Columns between the line's end and a point right of it; only box selections use it.
  std::size_t overshoot = 0;
  bool operator==(const ResolvedPosition&) const = default;
};

template <kind::InputModeKind M>
ResolvedPosition resolve_mouse_position(const InputBaseState<M>& self, ui::Point point);

// Where a double click or a long press at a point takes its word: the grapheme drawn under the point, though the
// nearest caret offset lies after it when the point is in its right half; the nearest offset off the text, or while
// the last frame shows another text than the current one.
template <kind::InputModeKind M>
std::size_t word_offset_at_point(const InputBaseState<M>& self, ui::Point point);

// Extends the selection to the point: a box from the column anchor when there is one, else the active selection.
template <kind::InputModeKind M>
void extend_selection_to_point(InputBaseState<M>& self, ui::Point point, ui::Context<InputBaseState<M>>& cx);

// One auto-scroll tick: scroll by the step and keep the selection under the resting pointer.
template <kind::InputModeKind M>
bool auto_scroll_step(InputBaseState<M>& self, float step, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void on_mouse_down(InputBaseState<M>& self, const ui::MouseDownEvent& press, ui::Window& window,
                   ui::Context<InputBaseState<M>>& cx);

// What a right-click tells the owner's hook.
template <kind::InputModeKind M>
RightClickInfo right_click_info(const InputBaseState<M>& self);

// Runs the owner's hook after the current event, then keeps the input's selection drawn while a menu the hook
// focused is open.
template <kind::InputModeKind M>
void handle_right_click_menu(InputBaseState<M>& self, ui::Point position, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void on_mouse_up(InputBaseState<M>& self, const ui::MouseUpEvent& release, ui::Window& window,
                 ui::Context<InputBaseState<M>>& cx);

// A release anywhere in the window ends a drag that began in the input. The release that ends a press of the
// input (here or in on_mouse_up, whichever comes first) makes what it selected the primary selection.
template <kind::InputModeKind M>
void on_window_mouse_up(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

// A left-button move anywhere in the window while the input's drag runs.
template <kind::InputModeKind M>
void on_drag_move(InputBaseState<M>& self, ui::Point position, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
