/*
 * Turns pointer and touch events into offset changes on the handle and updates of the shared
 * state. A press or touch on the thumb starts a drag, later events map the pointer to an offset,
 * and a release or cancel finishes it. The bars of one scrollbar share a single state, so its drag
 * and hover entries name an axis, which a listener compares with its own. Changes become visible
 * through the redraws requested here.
 */
#include "base/scrollbar/scrollbar_input.h"

#include "ui/app.h"
#include "ui/window.h"

namespace base::scrollbar {

namespace {

float along(ui::Point p, Axis axis) { return axis == Axis::Vertical ? p.y : p.x; }

ui::Point with_along(ui::Point p, Axis axis, float value) {
  if (axis == Axis::Vertical)
    p.y = value;
  else
    p.x = value;
  return p;
}

}  // namespace

// Uses the dragging geometry even for the first event of a drag. When no position comes back the
// offset stays as it is, and the other axis keeps its value either way.
ui::Point BarListener::drag_target(ui::Point pointer) const {
  const ui::Point offset = handle->offset();
  const std::optional<float> position =
      position_for_pointer(bar.drag, along(pointer, bar.axis), along(state->grab_offset, bar.axis));
  return position ? with_along(offset, bar.axis, *position) : offset;
}

// Measures the grab point from the thumb's start: a press at 55 on a thumb starting at 40 stores
// 15. The drag_target calls of this drag depend on it, so this runs before the first of them. The
// new generation makes a redraw still waiting from an earlier drag drop out.
void BarListener::start_drag(ui::Point pointer, ui::App& app) const {
  const ui::Point grab{pointer.x - bar.thumb_hit.origin.x, pointer.y - bar.thumb_hit.origin.y};
  handle->start_drag();
  state->last_notify = app.now();
  state->grab_offset = with_along(state->grab_offset, bar.axis, along(grab, bar.axis));
  ++state->drag_generation;
  state->notify_pending = false;
  state->drag_axis = bar.axis;
}

void BarListener::end_drag(ui::Point pointer, ui::App& app) const {
  // The last offset is written before the handle hears that the drag is over.
  handle->set_offset(drag_target(pointer));
  finish_drag(app);
}

void BarListener::finish_drag(ui::App& app) const {
  handle->end_drag();
  state->last_activity = app.now();
  ++state->drag_generation;
  state->notify_pending = false;
  state->drag_axis.reset();
}

void BarListener::on_scroll_wheel(const ui::ScrollWheelEvent& e, ui::DispatchPhase phase, ui::Window&,
                                  ui::App& app) const {
  if (phase != ui::DispatchPhase::Bubble || !scrollbar_bounds.contains(e.position)) return;
  const ui::Point offset = handle->offset();
  // The wheel is not applied here; this only notices that the offset has changed already. The
  // first bar's listener records it, so the second returns here without another redraw.
  if (offset == state->last_offset) return;
  state->last_activity = app.now();
  state->last_offset = offset;
  view.request(app);
}

void BarListener::on_mouse_down(const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App& app) const {
  if (phase != ui::DispatchPhase::Bubble || !bar.track.contains(e.position)) return;
  app.stop_propagation();
  if (bar.thumb_hit.contains(e.position)) {
    start_drag(e.position, app);
    handle->set_offset(drag_target(e.position));
  } else {
    // The thumb's centre jumps under the pointer.
    const ui::Point offset = handle->offset();
    // Half the length serves as the grab point, 20 for a thumb of 40. No drag begins, so moving on
    // with the button held does not pull the thumb.
    const std::optional<float> position =
        position_for_pointer(bar.current, along(e.position, bar.axis), bar.current.length / 2);
    handle->set_offset(position ? with_along(offset, bar.axis, *position) : offset);
  }
  view.request(app);
}

// Clears only entries of its own axis, or the two bars' listeners would erase each other's hover.
// Further moves over the track renew last_activity without counting as a change, and leaving it
// starts the hide delay afresh.
bool BarListener::note_hover(bool over_track, bool over_thumb, ui::Instant now) const {
  bool hover_changed = false;
  if (over_track) {
    hover_changed = state->track_hover != bar.axis;
    state->last_activity = now;
    state->track_hover = bar.axis;
  } else if (state->track_hover == bar.axis) {
    state->last_activity = now;
    state->track_hover.reset();
    hover_changed = true;
  }

  if (over_thumb) {
    if (state->thumb_hover != bar.axis) {
      state->thumb_hover = bar.axis;
      hover_changed = true;
      if (state->drag_axis || state->visibility.sample(now).opacity > 0) state->last_activity = now;
    }
  } else if (state->thumb_hover == bar.axis) {
    state->thumb_hover.reset();
    hover_changed = true;
  }
  return hover_changed;
}

void BarListener::on_mouse_move(const ui::MouseMoveEvent& e, ui::DispatchPhase, ui::Window& window,
                                ui::App& app) const {
  const ui::Instant now = app.now();
  // Outside Hover mode an invisible bar must not take hover: being over the track would renew
  // last_activity and so make the bar appear.
  const bool hoverable = mode == ScrollbarShow::Hover || visible_at_paint();
  const bool hover_changed =
      note_hover(hoverable && bar.track.contains(e.position), hoverable && bar.thumb_hit.contains(e.position), now);

  if (state->drag_axis == bar.axis && e.pressed_button == ui::MouseButton::Left) {
    app.stop_propagation();
    const ui::Point target = drag_target(e.position);
    const bool moved = target != handle->offset();
    // The offset follows every move that changes it; only the redraw is held to the interval.
    if (moved) handle->set_offset(target);
    if (moved || hover_changed) ScrollbarState::notify_drag(state, now, drag_interval, view, window, app);
  } else if (hover_changed) {
    view.request(app);
  }
}

void BarListener::on_mouse_exit(const ui::MouseExitEvent&, ui::DispatchPhase phase, ui::Window&, ui::App& app) const {
  if (phase == ui::DispatchPhase::Bubble && note_hover(false, false, app.now())) view.request(app);
}

void BarListener::on_mouse_up(const ui::MouseUpEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App& app) const {
  // There is no position test: the drag ends wherever the pointer is released.
  if (phase != ui::DispatchPhase::Bubble || state->drag_axis != bar.axis) return;
  end_drag(e.position, app);
  view.request(app);
}

void BarListener::on_touch_drag(const ui::TouchDragEvent& e, ui::DispatchPhase phase, ui::Window& window,
                                ui::App& app) const {
  if (phase != ui::DispatchPhase::Bubble) return;
  if (e.phase == ui::GesturePhase::Began) {
    const bool claimed = window.gesture_owner().has_value();
    if (!visible_at_paint() || claimed || !bar.thumb_hit.contains(e.start)) return;
    // Grabs where the touch began, not where it is now, so a touch that went from 50 to 58 carries
    // its 8 of travel into the drag.
    start_drag(e.start, app);
  } else if (state->drag_axis != bar.axis) {
    return;
  }
  switch (e.phase) {
    case ui::GesturePhase::Began:
    case ui::GesturePhase::Moved:
      handle->set_offset(drag_target(e.position));
      break;
    case ui::GesturePhase::Ended:
      end_drag(e.position, app);
      break;
    case ui::GesturePhase::Cancelled:
      finish_drag(app);
      break;
  }
  if (!state->gesture_owner) state->gesture_owner = app.next_entity_id();
  window.claim_gesture(*state->gesture_owner);
  app.stop_propagation();
  if (e.phase == ui::GesturePhase::Moved) {
    ScrollbarState::notify_drag(state, app.now(), drag_interval, view, window, app);
  } else {
    view.request(app);
  }
}

void BarListener::register_all(const BarListener& listener, ui::Window& window) {
  auto shared = std::make_shared<const BarListener>(listener);
  window.on_window_event<ui::ScrollWheelEvent>(
      [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_scroll_wheel(e, p, w, a); });
  window.on_window_event<ui::TouchDragEvent>(
      [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_touch_drag(e, p, w, a); });
  // A press on the track stops propagation, so a hidden bar gets no press listener and leaves the
  // press to the content beneath.
  if (listener.visible_at_paint()) {
    window.on_window_event<ui::MouseDownEvent>(
        [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_mouse_down(e, p, w, a); });
  }
  window.on_window_event<ui::MouseMoveEvent>(
      [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_mouse_move(e, p, w, a); });
  window.on_window_event<ui::MouseExitEvent>(
      [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_mouse_exit(e, p, w, a); });
  window.on_window_event<ui::MouseUpEvent>(
      [shared](const auto& e, ui::DispatchPhase p, ui::Window& w, ui::App& a) { shared->on_mouse_up(e, p, w, a); });
}

}  // namespace base::scrollbar
