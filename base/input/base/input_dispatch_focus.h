#pragma once

// The input's wiring to focus, window activation and keystrokes: the caret blinks only while the input holds the
// focus in an active window, stays solid while keys arrive for it, and the owner hears of focus changes. Made
// once, when the input is built; the subscriptions end with the returned handles. Every callback reaches the
// input (or its caret) through a weak handle and does nothing once it is gone.

#include <vector>

#include "base/input/base/blink_cursor_input.h"
#include "base/input/base/state.h"
#include "ui/subscription.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;
  std::vector<ui::Subscription> out;
  // Every keystroke of the application passes here; only those aimed at this input pause its caret. It observes
  // and never consumes.
  out.push_back(cx.app().intercept_keystrokes(
      [caret = self.blink_cursor.downgrade(), focus = self.focus_handle](const ui::KeystrokeEvent&, ui::Window& w,
                                                                          ui::App& app) {
        if (w.focused_id() != focus.id()) return;
        (void)caret.update(app, [](blink_cursor::BlinkCursor& c, blink_cursor::BlinkCursor::Cx& bcx) { c.pause(bcx); });
      }));
  // A new caret phase is a new frame of the input.
  out.push_back(cx.observe(self.blink_cursor, [](State&, auto&, Cx& c) { c.notify(); }));
  out.push_back(cx.observe_window_activation(window, [](State& s, ui::Window& w, Cx& c) {
    if (w.is_window_active() && s.focus_handle.is_focused(w)) start_blink_cursor(s, c);
  }));
  // The one place that restarts the blink when the input gains the focus; an owner that also restarts it right
  // after focusing does no harm, because a restart always leaves the caret shown.
  out.push_back(cx.on_focus(self.focus_handle, window, [](State& s, ui::Window&, Cx& c) {
    start_blink_cursor(s, c);
    c.template emit<InputEvent>(InputEvent{InputEvent::Focus{}});
  }));
  out.push_back(cx.on_blur(self.focus_handle, window, [](State& s, ui::Window& w, Cx& c) { s.on_blur(w, c); }));
  return out;
}

}  // namespace base::input::state
