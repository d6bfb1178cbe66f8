#pragma once
// The length of a file that one thread writes while another follows it, and whether the writing has ended: the
// writer reports each growth, the follower waits for the next it needs.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace models {

class FileGrowth {
 public:
  explicit FileGrowth(uint64_t size) : size_(size) {}

  // The writer's side: the file now holds `size` bytes; no more bytes come.
  void grown(uint64_t size);
  void written();
  // The owner's side: the follower is to give up, finished or not.
  void stop();

  struct Seen {
    uint64_t size;
    bool written;
    bool stopped;
  };
  // The follower's side: waits until the file holds at least `size` bytes, the writing has ended or the follower
  // is stopped.
  Seen wait_for(uint64_t size);
  // Whether the follower is to give up, asked between long steps.
  bool stopped();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t size_;
  bool written_ = false;
  bool stopped_ = false;
};

}  // namespace models
