/*
 * Shows a tip once the pointer has waited over a hitbox, and takes it away again. Mouse listeners
 * registered for the frame start or drop a delayed task kept in the shared TooltipState; the task
 * fills in the position and view, which tooltip_overlay turns into an element. Listeners and task
 * hold the state weakly, so neither keeps it alive.
 */
#include "ui/element/tooltip.h"

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

namespace {

// Dropping the wait keeps a tip that is still due from appearing. A redraw is requested only if a
// tip was showing, since this runs on every captured move outside the hitbox.
void hide(TooltipState& state, Window& window) {
  state.pending.reset();
  if (state.view) {
    state.view.reset();
    window.invalidate();
  }
}

Task<void> show_after_delay(std::weak_ptr<TooltipState> weak, TooltipBuilder build, AsyncWindowContext cx) {
  co_await cx.app.timer(TOOLTIP_DELAY);
  (void)cx.update([&](Window& window, App& app) {
    auto state = weak.lock();
    if (!state) return;
    // Taken when the wait ends, so the tip follows moves made during it.
    state->at = window.mouse_position();
    state->view = build(window, app);
    window.invalidate();
  });
}

}  // namespace

void register_tooltip(Frame& frame, HitboxId hitbox, const std::shared_ptr<TooltipState>& state, TooltipBuilder build) {
  std::shared_ptr<const Hitboxes> hitboxes = frame.hitboxes();
  std::weak_ptr<TooltipState> weak = state;
  frame.window().on_window_event<MouseMoveEvent>(
      [hitboxes, hitbox, weak, build](const MouseMoveEvent& e, DispatchPhase phase, Window& window, App&) {
        auto state = weak.lock();
        if (phase != DispatchPhase::Capture || !state) return;
        if (!hitboxes->is_hovered(hitbox, e.position)) {
          // A finished wait stays in pending until hide() clears it, so further moves over the
          // hitbox start no second one.
          hide(*state, window);
        } else if (!state->view && !state->pending) {
          state->pending =
              window.spawn([weak, build](AsyncWindowContext cx) { return show_after_delay(weak, build, cx); });
        }
      });
  // A press, or the pointer leaving the window, puts the tip away.
  const auto put_away = [weak](const auto&, DispatchPhase phase, Window& window, App&) {
    if (auto state = weak.lock(); state && phase == DispatchPhase::Capture) hide(*state, window);
  };
  frame.window().on_window_event<MouseDownEvent>(put_away);
  frame.window().on_window_event<MouseExitEvent>(put_away);
}

std::optional<Anchored> tooltip_overlay(const TooltipState& state) {
  if (!state.view) return std::nullopt;
  return anchored()
      .position({state.at.x, state.at.y + TOOLTIP_OFFSET})
      .snap_to_window_with_margin(TOOLTIP_MARGIN)
      .child(state.view->element());
}

}  // namespace ui
