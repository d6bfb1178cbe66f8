/*
 * Runs UI-thread work through the event loop of the receiver's thread, and keeps delayed work in a
 * map sorted by due time, with one single-shot timer armed for its first entry.
 */
#include "ui/qt/qt_dispatcher.h"

#include <QMetaObject>
#include <chrono>
#include <memory>

namespace ui {

QtDispatcher::QtDispatcher() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &receiver_, [this] { run_due_timer(); });
}

void QtDispatcher::dispatch_on_main_thread(Runnable runnable) {
  // Qt copies the functor it queues; the runnable itself is move-only.
  auto shared = std::make_shared<Runnable>(std::move(runnable));
  QMetaObject::invokeMethod(
      &receiver_, [shared] { (*shared)(); }, Qt::QueuedConnection);
}

void QtDispatcher::dispatch_after(Duration delay, Runnable runnable) {
  // The counter keeps keys unique: two runnables due at the same instant both stay in the map and
  // run in the order they were added.
  timers_.emplace(std::pair{now() + delay, next_timer_++}, std::move(runnable));
  arm_timer();
}

Instant QtDispatcher::now() const { return std::chrono::steady_clock::now(); }

void QtDispatcher::arm_timer() {
  if (timers_.empty()) {
    timer_.stop();
    return;
  }
  auto wait = timers_.begin()->first.first - now();
  // Rounded up so that the timer does not fire before the due time: 1.2 ms left waits 2 ms.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  timer_.start(static_cast<int>(ms < 0 ? 0 : ms));
}

void QtDispatcher::run_due_timer() {
  if (timers_.empty() || timers_.begin()->first.first > now()) {
    arm_timer();
    return;
  }
  // Taken out of the map before it runs, because the runnable may itself call dispatch_after and
  // change the map.
  auto node = timers_.extract(timers_.begin());
  node.mapped()();
  if (!timers_.empty() && timers_.begin()->first.first <= now()) {
    dispatch_on_main_thread([this] { run_due_timer(); });
  } else {
    arm_timer();
  }
}

}  // namespace ui
