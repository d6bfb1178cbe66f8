#pragma once

// The rows of a large edit that no frame has measured yet, measured after the frame in slices on the UI thread: a
// key or a frame waits at most one slice, never for the rest of the text.

#include <chrono>

#include "base/input/state/state.h"

namespace base::input::state {

// How long one slice measures before the UI thread runs what waits.
inline constexpr std::chrono::milliseconds ROW_MEASURING_SLICE{4};

// Starts measuring the estimated rows of the input's text in slices, one a turn of the UI loop, unless that runs
// already or nothing is estimated; the input is drawn again once every row is measured.
template <kind::InputModeKind M>
void measure_rows_in_slices(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
