#pragma once
// The wait of programs that run a Qt event loop: a check on the UI thread, repeated from a timer until it holds or
// the time a test waits has passed, while the loop goes on with the program's work.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "tests/support/wait.h"

namespace test_support {

// Runs `step` on the UI thread every 10 ms until it returns true, or gives up once the time a test waits has
// passed on the wall clock and runs `timed_out`. Either runs once: the timer stops before anything else.
inline void poll(std::function<bool()> step, std::function<void()> timed_out) {
  auto* timer = new QTimer();
  const auto until = std::chrono::steady_clock::now() + test_support::WAIT_LIMIT;
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step), until, timed_out = std::move(timed_out)] {
    const bool late = std::chrono::steady_clock::now() > until;
    if (step()) {
      timer->stop();
      timer->deleteLater();
    } else if (late) {
      timer->stop();
      timer->deleteLater();
      timed_out();
    }
  });
  timer->start(10);
}

}  // namespace test_support
