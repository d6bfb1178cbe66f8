#pragma once

// Edge auto-scroll: keeps a view scrolling while a drag rests past its top or bottom edge. The owner hands in a
// step (pixels per tick, negative to reveal later lines) and a step callback; one repeating task applies the step
// every 16 ms until the step is withdrawn, the owner is released or the callback asks to stop.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/context.h"
#include "ui/geometry.h"
#include "ui/task.h"

namespace base::auto_scroll {

inline constexpr ui::Duration TICK = std::chrono::milliseconds(16);

class AutoScroll {
 public:
  AutoScroll() = default;
  AutoScroll(AutoScroll&&) = default;
  AutoScroll& operator=(AutoScroll&&) = default;

  // Stores `delta`. No step cancels the task; a step starts the task unless one runs already, which then picks
  // the new step up at its next tick. `step(owner, delta, cx) -> bool` performs one tick; false ends the loop.
  template <class T, class Step>
  void set(std::optional<float> delta, ui::Context<T>& cx, Step step) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->delta = delta;
    }
    if (!delta) {
      task_.reset();
      return;
    }
    if (task_) return;
    task_.emplace(cx.spawn(
        [shared = shared_, step = std::move(step)](ui::WeakEntity<T> owner, ui::App& app) mutable -> ui::Task<void> {
          return task_loop<T>(std::move(owner), app, std::move(shared), std::move(step));
        }));
  }

  // No step, no task, no pointer position.
  void stop() {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->delta.reset();
    }
    task_.reset();
    pointer_position.reset();
  }

  std::optional<float> delta() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->delta;
  }
  bool running() const { return task_.has_value(); }

  // The last drag position of the pointer, in window pixels.
  std::optional<ui::Point> pointer_position;

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::optional<float> delta;
  };

  template <class T, class Step>
  static ui::Task<void> task_loop(ui::WeakEntity<T> owner, ui::App& app, std::shared_ptr<Shared> shared, Step step) {
    for (;;) {
      co_await app.timer(TICK);
      std::optional<float> delta;
      {
        std::lock_guard lock(shared->mutex);
        delta = shared->delta;
      }
      if (!delta) co_return;
      // A released owner ends the loop; its error is of no use to anyone.
      auto result = owner.update(app, [&](T& state, ui::Context<T>& cx) { return step(state, *delta, cx); });
      if (!result || !*result) co_return;
    }
  }

  std::optional<ui::Task<void>> task_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// The step for a pointer at window y over a view whose top is `top` and height `height`: 12 px per tick at 16 px
// inside an edge, growing to 64 px at 96 px past that line. Negative below (later lines), positive above, none
// between the two zones.
inline std::optional<float> edge_step(float y, float top, float height) {
  constexpr float ZONE = 16, SPAN = 96, MINIMUM = 12, GROWTH = 52;
  const float bottom_line = top + height - ZONE;
  const float top_line = top + ZONE;
  if (y > bottom_line) return -(MINIMUM + GROWTH * std::min((y - bottom_line) / SPAN, 1.0f));
  if (y < top_line) return MINIMUM + GROWTH * std::min((top_line - y) / SPAN, 1.0f);
  return std::nullopt;
}

}  // namespace base::auto_scroll
