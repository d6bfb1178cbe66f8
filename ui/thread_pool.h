#pragma once
// A fixed set of worker threads running jobs in the order they were queued: the background half of a real
// platform's dispatcher. Destroying the pool drops the jobs not yet started and waits for the running ones.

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
  explicit ThreadPool(std::size_t threads = default_thread_count());
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  void submit(Runnable job);

  static std::size_t default_thread_count();

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Runnable> jobs_;
  std::vector<std::jthread> workers_;
};

}  // namespace ui
