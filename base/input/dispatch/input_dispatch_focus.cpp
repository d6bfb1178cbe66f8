#include "base/input/dispatch/input_dispatch_focus.h"

#include <vector>

#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;
  std::vector<ui::Subscription> out;
  // Every keystroke of the application passes here; only those aimed at this input pause its caret. It observes
  // and never consumes.
  out.push_back(cx.app().intercept_keystrokes([caret = self.blink_cursor.downgrade(), focus = self.focus_handle](
                                                  const ui::KeystrokeEvent&, ui::Window& w, ui::App& app) {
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

KELDO_INSTANTIATE_FOR_INPUT_MODES(subscribe_focus_and_keystrokes)

}  // namespace base::input::state
