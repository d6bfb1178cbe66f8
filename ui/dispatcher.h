#pragma once
// The platform's side of the executors: where work runs and what time it is. A platform (Qt, or the headless
// test platform) implements it; the executors (executor.h) and channels (channel.h) build on it.

#include <functional>

#include "ui/clock.h"

namespace ui {

using Runnable = std::move_only_function<void()>;

class PlatformDispatcher {
 public:
  virtual ~PlatformDispatcher() = default;

  // Runs `runnable` on the UI thread, after the work already queued there. Callable from any thread.
  virtual void dispatch_on_main_thread(Runnable runnable) = 0;
  // Runs `runnable` on a background thread. Callable from any thread.
  virtual void dispatch_background(Runnable runnable) = 0;
  // Runs `runnable` on the UI thread once `delay` has passed on this dispatcher's clock. UI thread only.
  // Timers due at the same instant run in the order they were set.
  virtual void dispatch_after(Duration delay, Runnable runnable) = 0;
  // The dispatcher's monotonic clock.
  virtual Instant now() const = 0;
};

}  // namespace ui
