#pragma once

// The input's action listeners: one per action type it answers in its mode, each turning a dispatched action into
// a call of its handler inside an update of the input entity. The input acts in the bubble phase only; the
// framework stops the dispatch after a handler unless the handler lets the action go on (`cx.propagate()`).
// Listeners hold the input weakly (all but the token activation, see input_dispatch_token.h): an action that
// reaches a released input does nothing and goes no further.

#include <utility>
#include <vector>

#include "base/input/state/state.h"
#include "ui/dispatch_tree.h"

namespace base::input::state {

using InputActionListener = std::pair<ui::ActionTypeId, ui::ActionListener>;

// The listeners of one render of the input, in the order they are attached. The editing actions are left out
// while the input is disabled or read-only, and the multi-line actions in a one-line field, so those actions
// pass on to outer listeners.
template <kind::InputModeKind M>
std::vector<InputActionListener> input_action_listeners(const InputBaseState<M>& self,
                                                        ui::Context<InputBaseState<M>>& cx);

// Attaches the input's listeners to the dispatch node being drawn.
template <kind::InputModeKind M>
void attach_input_actions(ui::DispatchTree& tree, const InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
