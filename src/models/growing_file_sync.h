#pragma once
// Syncs a file that is still being written to disk on a thread of its own, a step behind the writer: each sync
// makes the disk write out what it holds so far while the writer goes on, so the sync once the file is complete
// has only the last step left to wait for. The writer never waits for these syncs.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace local_models {

class GrowingFileSync {
 public:
  // Starts following the open file `fd`, which holds `size` bytes already. The descriptor must stay open until the
  // sync is finished or destroyed.
  GrowingFileSync(int fd, uint64_t size);
  // Stops following, finished or not.
  ~GrowingFileSync();
  GrowingFileSync(const GrowingFileSync&) = delete;
  GrowingFileSync& operator=(const GrowingFileSync&) = delete;

  // The file now holds `size` bytes.
  void grown(uint64_t size);
  // Once the file is written: syncs all of it, data and metadata, and returns 0, or the error number of the first
  // sync that failed (a later sync may not report it again).
  int finish();

 private:
  void run();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t size_;
  bool written_ = false;  // no more bytes come
  bool stopped_ = false;  // destroyed before the end
  int error_ = 0;
  std::thread thread_;
};

}  // namespace local_models
