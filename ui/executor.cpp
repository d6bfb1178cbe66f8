/*
 * Starts foreground coroutines and builds timers on the platform dispatcher. Queued callbacks and
 * the list of spawned tasks hold task cores weakly, so none of them keeps a task alive.
 */
#include "ui/executor.h"

#include <algorithm>

namespace ui {

namespace detail {

Task<void> timer_on(PlatformDispatcher& dispatcher, Duration delay) {
  auto core = std::make_shared<TaskCore<void>>();
  core->mark_started();
  std::weak_ptr<TaskCore<void>> weak = core;
  // If the Task is dropped before the delay passes, the lock fails and the callback does nothing.
  dispatcher.dispatch_after(delay, [weak] {
    if (auto core = weak.lock()) core->finish();
  });
  return Task<void>(std::move(core));
}

}  // namespace detail

ForegroundExecutor::ForegroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

ForegroundExecutor::~ForegroundExecutor() { cancel_all(); }

Task<void> ForegroundExecutor::timer(Duration delay) const { return detail::timer_on(*dispatcher_, delay); }

Task<void> BackgroundExecutor::timer(Duration delay) const { return detail::timer_on(*dispatcher_, delay); }

void ForegroundExecutor::schedule_start(const std::shared_ptr<detail::TaskCoreBase>& core) {
  core->mark_started();
  // Pruning ended tasks at each spawn keeps the list from growing for the life of the executor.
  std::erase_if(spawned_, [](const auto& weak) { return weak.expired(); });
  spawned_.push_back(core);
  std::weak_ptr<detail::TaskCoreBase> weak = core;
  post([weak] {
    if (auto core = weak.lock()) core->resume();
  });
}

void ForegroundExecutor::cancel_all() {
  // Destroying one coroutine can end others (the tasks it was awaiting), so lock each in turn.
  auto spawned = std::move(spawned_);
  // Walking a moved-out list means a spawn during cancellation cannot invalidate this loop.
  for (auto& weak : spawned) {
    if (auto core = weak.lock()) core->cancel();
  }
}

}  // namespace ui
