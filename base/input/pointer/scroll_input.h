#pragma once

// Wheel and touch input of a text input: the wheel scrolls the text (by lines or pixels), a long press selects the
// word under the finger and keeps it for touch handles, and the handles' geometry follows the kept selection.
// Included by pointer.h, whose press handler shows and drops the kept touch selection.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/input/state/state.h"
#include "ui/input_events.h"

namespace base::input::state {

enum class TouchHandle : std::uint8_t { Start, End };

// Where the touch handles of the kept selection sit, in window pixels (caret-like: width 0, one line high).
struct TouchSelectionHandles {
  ui::Bounds start_handle;
  ui::Bounds end_handle;
  std::optional<std::size_t> dragged_handle;
  bool start_visible = false;
  bool end_visible = false;
  bool menu_visible = false;
};

template <kind::InputModeKind M>
void keep_touch_selection(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
void drop_touch_selection(InputBaseState<M>& self);

// The handles of the kept touch selection; none unless it is still the active selection and a frame laid it out.
template <kind::InputModeKind M>
std::optional<TouchSelectionHandles> touch_selection(const InputBaseState<M>& self);

// A kept touch selection whose two handles stand apart.
template <kind::InputModeKind M>
bool touch_selection_shown(const InputBaseState<M>& self);

template <kind::InputModeKind M>
void on_scroll_wheel(InputBaseState<M>& self, const ui::ScrollWheelEvent& wheel, ui::Window& window,
                     ui::Context<InputBaseState<M>>& cx);

// True when the input took the gesture.
template <kind::InputModeKind M>
bool on_long_press(InputBaseState<M>& self, const ui::LongPressEvent& press, ui::Window& window,
                   ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
