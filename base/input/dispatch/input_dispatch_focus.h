#pragma once

// The input's wiring to focus, window activation and keystrokes: the caret blinks only while the input holds the
// focus in an active window, stays solid while keys arrive for it, and the owner hears of focus changes. Made
// once, when the input is built; the subscriptions end with the returned handles. Every callback reaches the
// input (or its caret) through a weak handle and does nothing once it is gone.

#include <vector>

#include "base/input/state/state.h"
#include "ui/subscription.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
