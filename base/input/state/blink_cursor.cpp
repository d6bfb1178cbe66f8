#include "base/input/state/blink_cursor.h"

namespace base::input::blink_cursor {

namespace {

// Waits `delay`, then runs `step` on the caret if it still exists.
template <class Step>
ui::Task<void> after(BlinkCursor::Cx& cx, std::chrono::milliseconds delay, Step step) {
  return cx.spawn([delay, step](ui::WeakEntity<BlinkCursor> self, ui::App& app) -> ui::Task<void> {
    co_await app.timer(delay);
    (void)self.update(app, [&](BlinkCursor& caret, BlinkCursor::Cx& inner) { step(caret, inner); });
  });
}

// A phase shows or hides only the caret, in the frames that drew it: no view draws a new frame for it.
void show_phase(const BlinkCursor& caret, BlinkCursor::Cx& cx) {
  cx.app().set_blink_shown(cx.entity_id(), caret.visible || caret.paused);
}

}  // namespace

void BlinkCursor::blink(std::uint64_t for_epoch, Cx& cx) {
  if (for_epoch != epoch) return;
  if (paused) {
    visible = true;
    return;
  }
  visible = !visible;
  show_phase(*this, cx);
  epoch = for_epoch + 1;
  const std::uint64_t next = epoch;
  task = after(cx, BLINK_INTERVAL, [next](BlinkCursor& caret, Cx& inner) { caret.blink(next, inner); });
}

void BlinkCursor::start(Cx& cx) {
  // Shown from hidden by the phase step itself, which also moves to a new epoch and so retires any pending pause
  // or phase timer.
  paused = false;
  visible = false;
  blink(epoch, cx);
  // The input gained the focus or its window the activation: its frame changes beyond the caret.
  cx.notify();
}

void BlinkCursor::pause(Cx& cx) {
  if (epoch == 0) return;
  visible = true;
  paused = true;
  show_phase(*this, cx);
  const std::uint64_t current = ++epoch;
  task = after(cx, PAUSE_DELAY, [current](BlinkCursor& caret, Cx& inner) {
    if (caret.epoch != current) return;
    caret.paused = false;
    caret.blink(current, inner);
  });
}

void BlinkCursor::stop(Cx& cx) {
  epoch = 0;
  visible = false;
  paused = false;
  task.reset();
  show_phase(*this, cx);
  cx.notify();
}

}  // namespace base::input::blink_cursor
