#pragma once
// Tasks: C++20 coroutines and other pending results, all run on the UI thread.
//
// A `Task<T>` is the handle of work that ends with a T: a coroutine (any function returning Task<T> that uses
// co_await/co_return), a timer, a background job or a clipboard read. The handle owns the work:
//   - dropping the handle cancels it. A coroutine suspended at an await is destroyed at once (its locals are
//     destroyed, which cancels what it was awaiting); one that is running right now (it dropped its own handle,
//     for example by storing a new task in the slot that held it) stops at its next suspension point.
//   - `std::move(task).detach()` lets it run to its end without a handle.
//   - `Task<T>::ready(v)` is already finished; a default-constructed Task<void> is an empty, finished slot.
// A coroutine task starts when it is awaited (`co_await std::move(task)`) or spawned on the foreground executor
// (executor.h); a coroutine task that is neither never runs. Awaiting resumes the awaiting coroutine on the UI
// thread as soon as the result is there. Exceptions are not used: an exception escaping a task terminates.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace ui {

template <class T>
class Task;

namespace detail {

// What a task's handle, its coroutine frame (if it is one) and its awaiter share.
class TaskCoreBase : public std::enable_shared_from_this<TaskCoreBase> {
 public:
  virtual ~TaskCoreBase() = default;

  bool finished() const { return finished_; }
  bool has_frame() const { return static_cast<bool>(frame_); }

  void set_frame(std::coroutine_handle<> frame) { frame_ = frame; }
  void forget_frame() { frame_ = {}; }

  // Runs the coroutine until its next suspension. The first call starts it.
  void resume() {
    if (!frame_ || running_) return;
    started_ = true;
    auto keep = shared_from_this();
    running_ = true;
    frame_.resume();
    running_ = false;
    if (cancel_requested_) destroy_frame();
  }

  void start_if_unstarted() {
    if (!started_) resume();
  }
  void mark_started() { started_ = true; }

  // The handle was dropped.
  void cancel() {
    if (running_) {
      cancel_requested_ = true;
    } else {
      destroy_frame();
    }
  }

  // Called once, when the result is there (or the work ended).
  void finish() {
    finished_ = true;
    if (auto waiter = std::exchange(waiter_, nullptr)) waiter();
  }

  void on_finished(std::move_only_function<void()> waiter) { waiter_ = std::move(waiter); }

 private:
  void destroy_frame() {
    if (auto frame = std::exchange(frame_, {})) frame.destroy();
  }

  std::coroutine_handle<> frame_;
  std::move_only_function<void()> waiter_;
  bool started_ = false;
  bool running_ = false;
  bool cancel_requested_ = false;
  bool finished_ = false;
};

template <class T>
class TaskCore : public TaskCoreBase {
 public:
  std::optional<T> value;
};

template <>
class TaskCore<void> : public TaskCoreBase {};

template <class T>
std::shared_ptr<TaskCore<T>> core_of(const Task<T>& task);

// Resumes the coroutine of `promise` when called, unless it was destroyed meanwhile.
template <class Promise>
std::move_only_function<void()> resumer(Promise& promise) {
  std::weak_ptr<TaskCoreBase> weak = promise.core;
  return [weak] {
    if (auto core = weak.lock()) core->resume();
  };
}

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
    auto core = frame.promise().core;
    core->forget_frame();
    frame.destroy();
    core->finish();
  }
  void await_resume() noexcept {}
};

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskCore<T>> core = std::make_shared<TaskCore<T>>();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase<T> {
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    this->core->value.emplace(std::forward<U>(value));
  }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Task<void> get_return_object();
  void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  // An empty slot: a Task<void> that has already finished. A default Task<T> of another type never finishes.
  Task() : core_(std::make_shared<detail::TaskCore<T>>()) {
    core_->mark_started();
    if constexpr (std::is_void_v<T>) core_->finish();
  }
  explicit Task(std::shared_ptr<detail::TaskCore<T>> core) : core_(std::move(core)) {}
  Task(Task&&) noexcept = default;
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      cancel();
      core_ = std::move(other.core_);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { cancel(); }

  template <class U = T>
  requires(!std::is_void_v<U>) static Task ready(U value) {
    auto core = std::make_shared<detail::TaskCore<T>>();
    core->value.emplace(std::move(value));
    core->finish();
    return Task(std::move(core));
  }

  void detach() && { core_.reset(); }

  bool is_finished() const { return core_ && core_->finished(); }

  // The result of a finished task (tests and synchronous callers); empty while it is pending.
  template <class U = T>
  requires(!std::is_void_v<U>) std::optional<U> take_result() {
    if (!is_finished() || !core_->value) return std::nullopt;
    return std::exchange(core_->value, std::nullopt);
  }

  struct Awaiter {
    std::shared_ptr<detail::TaskCore<T>> core;
    bool await_ready() const noexcept { return core->finished(); }
    // Starts a coroutine task that has not run yet; one that finishes without suspending resumes the
    // awaiting coroutine at once.
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiting) {
      core->start_if_unstarted();
      if (core->finished()) return false;
      core->on_finished(detail::resumer(waiting.promise()));
      return true;
    }
    T await_resume() {
      if constexpr (!std::is_void_v<T>) return std::move(*core->value);
    }
  };

  Awaiter operator co_await() && { return Awaiter{core_}; }

 private:
  friend std::shared_ptr<detail::TaskCore<T>> detail::core_of<T>(const Task<T>&);

  void cancel() {
    if (auto core = std::exchange(core_, nullptr)) core->cancel();
  }

  std::shared_ptr<detail::TaskCore<T>> core_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() {
  this->core->set_frame(std::coroutine_handle<Promise<T>>::from_promise(*this));
  return Task<T>(this->core);
}

inline Task<void> Promise<void>::get_return_object() {
  this->core->set_frame(std::coroutine_handle<Promise<void>>::from_promise(*this));
  return Task<void>(this->core);
}

template <class T>
std::shared_ptr<TaskCore<T>> core_of(const Task<T>& task) {
  return task.core_;
}

}  // namespace detail

}  // namespace ui
