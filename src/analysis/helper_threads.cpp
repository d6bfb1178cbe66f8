/*
 * Runs a caller's function on a process-wide set of threads, started on the first call, in
 * numbered rounds. run publishes the function under mutex_ and raises round_; each helper taking
 * part calls it outside the lock and counts busy_ down, and run returns at 0. A caller that finds
 * in_use_ held does the work alone.
 */
#include "src/analysis/helper_threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace analysis {
namespace {

class Helpers {
 public:
  Helpers() {
    // An unknown core count is reported as 0; max keeps the subtraction from wrapping and leaves
    // no helpers.
    const std::size_t count = std::max(1U, std::thread::hardware_concurrency()) - 1;
    threads_.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
      threads_.emplace_back([this, k](std::stop_token stop) { serve(stop, k + 1); });
    }
  }
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  void run(std::size_t helpers, const std::function<void(std::size_t)>& work) {
    std::unique_lock taken(in_use_, std::try_to_lock);
    helpers = std::min(helpers, threads_.size());
    if (!taken || helpers == 0) {
      work(0);
      return;
    }
    {
      std::scoped_lock lock(mutex_);
      work_ = &work;
      helpers_ = helpers;
      busy_ = helpers;
      ++round_;
    }
    wake_.notify_all();
    work(0);
    std::unique_lock lock(mutex_);
    // work_ points at the caller's function, so run must not return while a helper may still call
    // it.
    done_.wait(lock, [&] { return busy_ == 0; });
    work_ = nullptr;
  }

 private:
  void serve(const std::stop_token& stop, std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
      if (!wake_.wait(lock, stop, [&] { return round_ != seen; })) return;
      seen = round_;
      // Helpers beyond this round's number were not counted in busy_, so they go back to waiting
      // without lowering it.
      if (index > helpers_) continue;
      const auto* work = work_;
      lock.unlock();
      (*work)(index);
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex in_use_;  // held by the caller the helpers work for
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any done_;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t helpers_ = 0;  // of this round
  std::size_t busy_ = 0;     // helpers of this round that have not finished
  std::uint64_t round_ = 0;
  std::vector<std::jthread> threads_;  // last, so that they stop before what they use goes
};

}  // namespace

void with_helpers(std::size_t helpers, const std::function<void(std::size_t)>& work) {
  static Helpers shared;
  shared.run(helpers, work);
}

}  // namespace analysis
