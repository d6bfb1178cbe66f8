#pragma once

// The input's side of the caret blink: keeping the caret solid on activity, and what losing focus stops, drops
// and settles.

#include <optional>
#include <string>
#include <string_view>

#include "base/input/state/state.h"

namespace base::input::state {

// Shows the caret solid and restarts the blink 300 ms after the last activity; nothing while the input has no
// focus.
template <kind::InputModeKind M>
void pause_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

// Starts the blink (the input gained focus, or its window became active while it had it).
template <kind::InputModeKind M>
void start_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

namespace detail {

template <kind::InputModeKind M>
void stop_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

// The value clamped into the field's bounds, written in the shortest plain decimal form; none when the value does
// not parse or lies inside the bounds.
std::optional<std::string> clamped_number(std::string_view value, const NumberStep& bounds);

// A number field whose value left its bounds on blur takes the nearest bound, when every check accepts it.
template <kind::InputModeKind M>
void clamp_number_on_blur(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace detail

// Losing focus: closes what was shown for the focused input, breaks undo coalescing, stops the blink, settles a
// number field into its bounds and tells the owner. While an editor's menu is open the focus went to the menu
// and nothing happens.
template <kind::InputModeKind M>
void handle_blur(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
