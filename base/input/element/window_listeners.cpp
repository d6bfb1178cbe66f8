/*
 * Registers window-wide pointer handlers that pass events to the input's state functions inside an
 * update. Those that touch the input hold it weakly and do nothing once it is gone. Touches are
 * noted in the capture phase, before bubbling handlers run, while the long press, the hover
 * clearing and the release wait for the bubble phase.
 */
#include "base/input/element/window_listeners.h"

#include <memory>

#include "base/input/lsp/features.h"
#include "base/input/pointer/pointer.h"
#include "base/input/state/instantiate_modes.h"
#include "base/widgets/global_state.h"
#include "ui/input_events.h"

namespace base::input::element {

template <kind::InputModeKind M>
void register_window_listeners(const ui::Entity<state::InputBaseState<M>>& input,
                               std::shared_ptr<const ui::Hitboxes> hitboxes, ui::HitboxId text_hitbox,
                               ui::Window& window) {
  using State = state::InputBaseState<M>;
  using Cx = ui::Context<State>;
  const ui::WeakEntity<State> weak = input.downgrade();

  window.on_window_event<ui::TouchDragEvent>(
      [](const ui::TouchDragEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
        if (phase == ui::DispatchPhase::Capture && e.phase == ui::GesturePhase::Began) {
          global_state::GlobalState::note_touch(app);
        }
      });

  window.on_window_event<ui::LongPressEvent>(
      [weak, hitboxes, text_hitbox](const ui::LongPressEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& app) {
        if (phase != ui::DispatchPhase::Bubble) return;
        if (e.phase == ui::GesturePhase::Began) {
          // A long press starts only over the text and only if no earlier handler prevented its
          // default.
          if (w.default_prevented() || !hitboxes->is_hovered(text_hitbox, e.start_position)) return;
          // Stays false when the input is gone, so the gesture is then neither claimed nor
          // stopped.
          bool took = false;
          (void)weak.update(app, [&](State& s, Cx& cx) { took = state::on_long_press(s, e, w, cx); });
          if (!took) return;
          // The claim is what lets the later phases through: they are matched by owner, not
          // position, so the finger may leave the text.
          w.claim_gesture(weak.entity_id());
        } else {
          if (w.gesture_owner() != weak.entity_id()) return;
          (void)weak.update(app, [&](State& s, Cx& cx) { (void)state::on_long_press(s, e, w, cx); });
        }
        // Reached only for a gesture this input took; others pass on untouched.
        w.prevent_default();
        app.stop_propagation();
      });

  window.on_window_event<ui::MouseMoveEvent>(
      [weak](const ui::MouseMoveEvent& e, ui::DispatchPhase, ui::Window& w, ui::App& app) {
        // No bounds test, so a drag is followed outside the text.
        if (e.pressed_button != ui::MouseButton::Left) return;
        (void)weak.update(app, [&](State& s, Cx& cx) { state::on_drag_move(s, e.position, w, cx); });
      });

  // The pointer off the text drops the definition link, the hover popover and a pending hover request.
  if constexpr (M::EDITOR) {
    window.on_window_event<ui::MouseMoveEvent>(
        [weak](const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
          if (phase != ui::DispatchPhase::Bubble) return;
          const auto held = weak.upgrade();
          if (!held) return;
          const State& input = held->read(app);
          if (input.input_bounds.contains(e.position)) return;
          const kind::EditorExtras& extras = input.extras;
          // Checked on a plain read first, so moves off the text with nothing to clear don't
          // update the input.
          if (!extras.hover_popover && !extras.hover_definition.shown() && extras.lsp.hover_task.is_finished()) return;
          (void)weak.update(app, [&](State& s, Cx& cx) { state::clear_hover(s, cx); });
        });
  }

  window.on_window_event<ui::MouseUpEvent>(
      [weak](const ui::MouseUpEvent&, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
        if (phase != ui::DispatchPhase::Bubble) return;
        (void)weak.update(app, [&](State& s, Cx& cx) { state::on_window_mouse_up(s, cx); });
      });
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(register_window_listeners)

}  // namespace base::input::element
