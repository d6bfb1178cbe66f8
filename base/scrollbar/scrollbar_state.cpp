/*
 * Asks for redraws, at once or held back to the interval; a delayed one outlives the event that
 * began it, so it holds the state through a shared pointer.
 */
#include "base/scrollbar/scrollbar_state.h"

namespace base::scrollbar {

void RedrawTarget::request(ui::App& app) const {
  // When the lookup finds no window, the request is dropped.
  if (ui::Window* w = app.window(window.id())) w->invalidate();
}

void ScrollbarState::notify_drag(const std::shared_ptr<ScrollbarState>& state, ui::Instant now, ui::Duration interval,
                                 const RedrawTarget& view, ui::Window& window, ui::App& app) {
  if (state->notify_pending) return;
  const ui::Duration elapsed = now > state->last_notify ? now - state->last_notify : ui::Duration::zero();
  if (elapsed >= interval) {
    state->last_notify = now;
    view.request(app);
    return;
  }
  // Further moves return early while this is set; the one redraw then shows the latest offset.
  // With an interval of 8 ms and 3 ms elapsed, it comes after 5 ms.
  state->notify_pending = true;
  const std::uint64_t generation = state->drag_generation;
  window
      .spawn([state, generation, view, wait = interval - elapsed](ui::AsyncWindowContext cx) -> ui::Task<void> {
        co_await cx.app.timer(wait);
        if (!state->notify_pending || state->drag_generation != generation) co_return;
        state->last_notify = cx.app.now();
        state->notify_pending = false;
        view.request(cx.app);
      })
      .detach();
}

}  // namespace base::scrollbar
