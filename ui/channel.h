#pragma once
// An unbounded multi-producer, single-consumer channel whose receiver is awaited by a foreground task.
//
//   auto [tx, rx] = ui::unbounded_channel<Progress>(app.foreground_executor());
//   background: tx.send(p);                      // never blocks; false once the receiver is gone
//   foreground: while (auto p = co_await rx.next()) { ... }   // empty once every sender is gone
//
// Items arrive in the order they were sent. Senders may live on any thread; the receiver is UI-thread only and
// is always woken through the UI loop, never inside the sender's call.

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/dispatcher.h"
#include "ui/executor.h"
#include "ui/task.h"

namespace ui {

namespace detail {

template <class T>
class ChannelState : public std::enable_shared_from_this<ChannelState<T>> {
 public:
  explicit ChannelState(std::shared_ptr<PlatformDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

  bool send(T value) {
    {
      std::lock_guard lock(mutex_);
      if (!receiver_alive_) return false;
      queue_.push_back(std::move(value));
    }
    wake();
    return true;
  }

  void add_sender() {
    std::lock_guard lock(mutex_);
    ++senders_;
  }

  void drop_sender() {
    {
      std::lock_guard lock(mutex_);
      --senders_;
    }
    wake();
  }

  void drop_receiver() {
    std::lock_guard lock(mutex_);
    receiver_alive_ = false;
    queue_.clear();
  }

  Task<std::optional<T>> next() {
    auto core = std::make_shared<TaskCore<std::optional<T>>>();
    core->mark_started();
    waiter_ = core;
    deliver();
    return Task<std::optional<T>>(std::move(core));
  }

 private:
  void wake() {
    std::weak_ptr<ChannelState> weak = this->shared_from_this();
    dispatcher_->dispatch_on_main_thread([weak] {
      if (auto self = weak.lock()) self->deliver();
    });
  }

  // UI thread: hands the oldest item (or the end) to a waiting receiver.
  void deliver() {
    auto waiter = waiter_.lock();
    if (!waiter || waiter->finished()) return;
    std::optional<T> item;
    {
      std::lock_guard lock(mutex_);
      if (!queue_.empty()) {
        item.emplace(std::move(queue_.front()));
        queue_.pop_front();
      } else if (senders_ > 0) {
        return;
      }
    }
    waiter_.reset();
    waiter->value.emplace(std::move(item));
    waiter->finish();
  }

  std::shared_ptr<PlatformDispatcher> dispatcher_;
  std::mutex mutex_;
  std::deque<T> queue_;
  int senders_ = 0;
  bool receiver_alive_ = true;
  std::weak_ptr<TaskCore<std::optional<T>>> waiter_;  // UI thread only
};

}  // namespace detail

template <class T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) { state_->add_sender(); }
  Sender(const Sender& other) : Sender(other.state_) {}
  Sender(Sender&&) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() {
    if (state_) state_->drop_sender();
  }

  // Never blocks. False (and the value dropped) when the receiver is gone.
  bool send(T value) const { return state_->send(std::move(value)); }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Receiver() { close(); }

  // The next item, or empty once every sender is gone and the queue is drained. One call pending at a time.
  Task<std::optional<T>> next() { return state_->next(); }

 private:
  void close() {
    if (auto state = std::exchange(state_, nullptr)) state->drop_receiver();
  }
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> unbounded_channel(const ForegroundExecutor& executor) {
  auto state = std::make_shared<detail::ChannelState<T>>(executor.dispatcher());
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace ui
