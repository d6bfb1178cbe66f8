#pragma once
// Executors: the foreground executor runs coroutine tasks on the UI thread; the background executor runs
// blocking functions on the platform's thread pool and hands their results back to the UI thread.
//
//   Task<int> t = fg.spawn([captured]() -> Task<int> { co_await fg.timer(300ms); co_return 42; });
//   Task<Result> r = bg.spawn([] { return slow_model_call(); });   // awaited from a foreground task
//
// `spawn` takes a callable returning a Task and keeps the callable alive for the coroutine's whole life, so a
// coroutine lambda may use its captures freely. A spawned task starts on a later turn of the UI loop, never
// inside the call that spawned it. When the App ends, every coroutine still alive is destroyed.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/clock.h"
#include "ui/dispatcher.h"
#include "ui/task.h"

namespace ui {

namespace detail {

template <class F>
using SpawnResult = typename std::invoke_result_t<F&>::value_type;

// Owns the callable in the coroutine frame of this wrapper, so the callable's coroutine may refer to it.
template <class F>
Task<SpawnResult<F>> run_owned(F f) {
  co_return co_await f();
}

}  // namespace detail

class ForegroundExecutor {
 public:
  explicit ForegroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher);
  ForegroundExecutor(const ForegroundExecutor&) = delete;
  ForegroundExecutor& operator=(const ForegroundExecutor&) = delete;
  ~ForegroundExecutor();

  template <class F>
  Task<detail::SpawnResult<F>> spawn(F f) {
    return spawn_task(detail::run_owned(std::move(f)));
  }

  // Schedules an already created coroutine task to start on the UI thread.
  template <class T>
  Task<T> spawn_task(Task<T> task) {
    auto core = detail::core_of(task);
    schedule_start(core);
    return task;
  }

  // Finishes after `delay` on the dispatcher's clock.
  Task<void> timer(Duration delay) const;
  Instant now() const { return dispatcher_->now(); }

  // Runs `runnable` on the UI thread after the work already queued (callable from any thread).
  void post(Runnable runnable) const { dispatcher_->dispatch_on_main_thread(std::move(runnable)); }

  const std::shared_ptr<PlatformDispatcher>& dispatcher() const { return dispatcher_; }

  // Destroys every spawned coroutine that is still alive (the App is ending).
  void cancel_all();

 private:
  void schedule_start(const std::shared_ptr<detail::TaskCoreBase>& core);

  std::shared_ptr<PlatformDispatcher> dispatcher_;
  std::vector<std::weak_ptr<detail::TaskCoreBase>> spawned_;
};

class BackgroundExecutor {
 public:
  explicit BackgroundExecutor(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

  // Runs `f()` on a background thread. Dropping the task does not interrupt `f`, but its result is then
  // discarded on the UI thread.
  template <class F>
  Task<std::invoke_result_t<F&>> spawn(F f) const {
    using R = std::invoke_result_t<F&>;
    auto core = std::make_shared<detail::TaskCore<R>>();
    core->mark_started();
    std::weak_ptr<detail::TaskCore<R>> weak = core;
    dispatcher_->dispatch_background([f = std::move(f), weak, dispatcher = dispatcher_]() mutable {
      if constexpr (std::is_void_v<R>) {
        f();
        dispatcher->dispatch_on_main_thread([weak] {
          if (auto core = weak.lock()) core->finish();
        });
      } else {
        dispatcher->dispatch_on_main_thread([weak, result = f()]() mutable {
          if (auto core = weak.lock()) {
            core->value.emplace(std::move(result));
            core->finish();
          }
        });
      }
    });
    return Task<R>(std::move(core));
  }

  Task<void> timer(Duration delay) const;

 private:
  std::shared_ptr<PlatformDispatcher> dispatcher_;
};

namespace detail {
Task<void> timer_on(PlatformDispatcher& dispatcher, Duration delay);
}

}  // namespace ui
