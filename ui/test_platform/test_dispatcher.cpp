/*
 * Queues work under a mutex and runs it on whichever thread calls the run methods. Foreground and
 * background work wait in two queues, timers in a map ordered by due time. Only advancing the
 * clock takes timers, and it drains both queues after each one.
 */
#include "ui/test_platform/test_dispatcher.h"

#include <optional>

namespace ui {

void TestDispatcher::dispatch_on_main_thread(Runnable runnable) {
  std::lock_guard lock(mutex_);
  foreground_.push_back(std::move(runnable));
}

void TestDispatcher::dispatch_background(Runnable runnable) {
  std::lock_guard lock(mutex_);
  background_.push_back(std::move(runnable));
}

void TestDispatcher::dispatch_after(Duration delay, Runnable runnable) {
  std::lock_guard lock(mutex_);
  // The counter keeps keys unique; without it emplace would drop a second timer due at the same
  // instant.
  timers_.emplace(std::pair{now_ + delay, next_timer_++}, std::move(runnable));
}

Instant TestDispatcher::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

bool TestDispatcher::run_one() {
  Runnable next;
  {
    std::lock_guard lock(mutex_);
    auto& queue = !foreground_.empty() ? foreground_ : background_;
    if (queue.empty()) return false;
    next = std::move(queue.front());
    queue.pop_front();
  }
  // Called with the mutex released, since the work may dispatch more and would otherwise deadlock.
  next();
  return true;
}

bool TestDispatcher::run_until_parked() {
  bool ran = false;
  while (run_one()) ran = true;
  return ran;
}

bool TestDispatcher::run_foreground_turn() {
  std::deque<Runnable> turn;
  {
    std::lock_guard lock(mutex_);
    turn.swap(foreground_);
  }
  for (Runnable& runnable : turn) runnable();
  return !turn.empty();
}

void TestDispatcher::advance_clock(Duration by) {
  Instant target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + by;
  }
  run_until_parked();
  while (true) {
    Runnable due;
    {
      std::lock_guard lock(mutex_);
      // Advancing by 20 from 0, a timer at 10 that sets another 5 later runs both, at 10 and 15;
      // one due at 25 stays.
      if (timers_.empty() || timers_.begin()->first.first > target) break;
      auto node = timers_.extract(timers_.begin());
      now_ = node.key().first;
      due = std::move(node.mapped());
    }
    due();
    run_until_parked();
  }
  std::lock_guard lock(mutex_);
  now_ = target;
}

std::size_t TestDispatcher::pending_timers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace ui
