#pragma once
// Worker threads running jobs in the order they were queued: the background half of a real platform's
// dispatcher. A worker starts only when a job finds no idle one, up to the pool's size, so a program that has not
// asked for background work yet (a window opening) pays for no threads. Destroying the pool drops the jobs not yet
// started and waits for the running ones.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/dispatcher.h"

namespace ui {

class ThreadPool {
 public:
  // At most `threads` workers (at least one).
  explicit ThreadPool(std::size_t threads = default_thread_count());
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  void submit(Runnable job);

  static std::size_t default_thread_count();

  // How many workers have been started so far, and how many of them wait for a job.
  std::size_t started_workers();
  std::size_t idle_workers();

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Runnable> jobs_;
  std::size_t max_threads_;
  std::size_t idle_ = 0;  // workers waiting for a job
  std::vector<std::jthread> workers_;
};

}  // namespace ui
