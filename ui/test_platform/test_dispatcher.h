#pragma once
// A deterministic dispatcher for tests: nothing runs until the test says so, and time stands still until the
// test advances it. Background work runs on the test's own thread too, in the order it was queued.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "ui/dispatcher.h"

namespace ui {

class TestDispatcher : public PlatformDispatcher {
 public:
  void dispatch_on_main_thread(Runnable runnable) override;
  void dispatch_background(Runnable runnable) override;
  void dispatch_after(Duration delay, Runnable runnable) override;
  Instant now() const override;

  // Runs queued foreground and background work, and whatever it queues in turn, until nothing is left.
  // Timers are not run. Returns whether anything ran.
  bool run_until_parked();
  // Runs the foreground work queued so far, and none that it queues or any background work: one turn of the UI
  // loop, as a platform's loop runs before it draws the next frame while other threads do the background work.
  // Returns whether anything ran.
  bool run_foreground_turn();
  // Moves the clock forward by `by`, running each timer that falls due at its due time, in due order (ties
  // in the order they were set), with the work it queues run before the next timer.
  void advance_clock(Duration by);
  std::size_t pending_timers() const;

 private:
  bool run_one();

  mutable std::mutex mutex_;
  std::deque<Runnable> foreground_;
  std::deque<Runnable> background_;
  std::map<std::pair<Instant, std::uint64_t>, Runnable> timers_;
  std::uint64_t next_timer_ = 0;
  Instant now_{};
};

}  // namespace ui
