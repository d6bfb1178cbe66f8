#pragma once
// Waits of tests for work that runs in real time (a thread, a child process, a server): a condition is looked at
// until it holds or a deadline on the wall clock passes. A loaded machine running the sanitizer build on two cores
// makes every turn slow, so a wait counts time, never turns, and gives the slowest build plenty of it.

#include <chrono>
#include <concepts>
#include <thread>

namespace test_support {

// The time any wait allows: far more than the slowest build on a busy machine needs.
inline constexpr std::chrono::seconds WAIT_LIMIT{60};

// Looks at `done` until it holds, running `turn` between two looks (a turn of the test's own loop, which does the
// work or lets it arrive); false once `limit` has passed without it. `done` is looked at once more after the last
// turn, so a wait that ends in time never reports false.
template <class Done, std::invocable Turn>
bool wait_until(Done&& done, Turn&& turn, std::chrono::steady_clock::duration limit = WAIT_LIMIT) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    turn();
  }
}

// The same for work that needs nothing from the test's thread: between two looks the thread sleeps a little.
template <class Done>
bool wait_until(Done&& done, std::chrono::steady_clock::duration limit = WAIT_LIMIT) {
  return wait_until(
      done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, limit);
}

}  // namespace test_support
