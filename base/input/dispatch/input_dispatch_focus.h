#pragma once

// The input's wiring to focus, window activation and keystrokes: the caret blinks only while the input holds the
// focus in an active window, stays solid while keys arrive for it, and the owner hears of focus changes. Made
// once, when the input is built; the subscriptions end with the returned handles. Every callback reaches the
// input (or its caret) through a weak handle and does nothing once it is gone. Beside it, what losing focus
// stops, drops and settles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/state/state.h"
#include "ui/subscription.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx);

namespace detail {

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
