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

// Workers start only when a job finds none idle: none before the first job, one for jobs run one after another,
// and never more than the pool's size for a burst.
TEST(ThreadPool, StartsWorkersOnlyWhenJobsNeedThem) {
  ui::ThreadPool pool(3);
  EXPECT_EQ(pool.started_workers(), 0u);

  for (int i = 0; i < 5; ++i) {
    std::atomic<bool> ran = false;
    pool.submit([&] { ran = true; });
    while (!ran) std::this_thread::yield();
    // The worker goes back to waiting after its job; give it the moment it needs before the next submit.
    while (pool.idle_workers() == 0) std::this_thread::yield();
  }
  EXPECT_EQ(pool.started_workers(), 1u);

  std::atomic<bool> release = false;
  std::atomic<int> done = 0;
  for (int i = 0; i < 10; ++i) {
    pool.submit([&] {
      while (!release) std::this_thread::yield();
      ++done;
    });
  }
  EXPECT_EQ(pool.started_workers(), 3u);
  release = true;
  while (done < 10) std::this_thread::yield();
}

}  // namespace
