#pragma once

// The input's side of the caret blink: keeping the caret solid on activity, starting it and stopping it.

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

}  // namespace detail

}  // namespace base::input::state
