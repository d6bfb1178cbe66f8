#include "ui/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

TEST(ThreadPool, RunsEveryJobOffTheCallingThread) {
  std::atomic<int> done = 0;
  std::mutex mutex;
  std::set<std::thread::id> threads;
  {
    ui::ThreadPool pool(3);
    for (int i = 0; i < 50; ++i) {
      pool.submit([&] {
        {
          std::lock_guard lock(mutex);
          threads.insert(std::this_thread::get_id());
        }
        ++done;
      });
    }
    while (done < 50) std::this_thread::yield();
  }
  EXPECT_EQ(done, 50);
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

}  // namespace
