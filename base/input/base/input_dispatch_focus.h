#pragma once

// The input's wiring to focus, window activation and keystrokes: the caret blinks only while the input holds the
// focus in an active window, and stays solid while keys arrive for it. Made once, when the input is built; the
// subscriptions end with the returned handles.

#include <vector>

#include "base/input/base/blink_cursor_input.h"
#include "base/input/base/state.h"
#include "ui/subscription.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx) {
  using Cx = ui::Context<InputBaseState<M>>;
  std::vector<ui::Subscription> out;
  // Every keystroke of the application passes here; only those aimed at this input pause its caret.
  out.push_back(cx.app().intercept_keystrokes(
      [caret = self.blink_cursor.downgrade(), focus = self.focus_handle](const ui::KeystrokeEvent&, ui::Window& w,
                                                                          ui::App& app) {
        if (w.focused_id() != focus.id()) return;
        (void)caret.update(app, [](blink_cursor::BlinkCursor& c, blink_cursor::BlinkCursor::Cx& bcx) { c.pause(bcx); });
      }));
  out.push_back(cx.observe_window_activation(window, [](InputBaseState<M>& s, ui::Window& w, Cx& c) {
    if (w.is_window_active() && s.focus_handle.is_focused(w)) start_blink_cursor(s, c);
  }));
  out.push_back(cx.on_focus(self.focus_handle, window,
                            [](InputBaseState<M>& s, ui::Window&, Cx& c) { start_blink_cursor(s, c); }));
  return out;
}

}  // namespace base::input::state
