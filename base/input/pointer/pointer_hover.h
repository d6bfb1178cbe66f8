#pragma once

// Plain pointer moves over the document editor: the diagnostic under the pointer becomes the hovered one (its
// popover's content), and leaving the text drops it. The one-line input does nothing on plain moves.

#include "base/input/state/state.h"
#include "ui/input_events.h"

namespace base::input::state {

template <kind::InputModeKind M>
void on_mouse_move(InputBaseState<M>& self, const ui::MouseMoveEvent& move, ui::Window&,
                   ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
