#include "ui/thread_pool.h"

#include <algorithm>

namespace ui {

ThreadPool::ThreadPool(std::size_t threads) : max_threads_(std::max<std::size_t>(threads, 1)) {}

ThreadPool::~ThreadPool() {
  std::vector<std::jthread> workers;
  {
    // A running job may still submit: it then starts no worker.
    std::lock_guard lock(mutex_);
    max_threads_ = 0;
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.request_stop();
  wake_.notify_all();
  workers.clear();  // joins
}

std::size_t ThreadPool::default_thread_count() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

void ThreadPool::submit(Runnable job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Idle workers not yet woken still count as idle, so a burst of jobs starts only the workers it needs.
    if (idle_ < jobs_.size() && workers_.size() < max_threads_) {
      workers_.emplace_back([this](std::stop_token stop) { work(stop); });
    }
  }
  wake_.notify_one();
}

std::size_t ThreadPool::started_workers() {
  std::lock_guard lock(mutex_);
  return workers_.size();
}

std::size_t ThreadPool::idle_workers() {
  std::lock_guard lock(mutex_);
  return idle_;
}

void ThreadPool::work(std::stop_token stop) {
  while (true) {
    Runnable job;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      const bool woken = wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
      --idle_;
      if (!woken) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace ui
