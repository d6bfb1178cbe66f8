#pragma once
// Syncs a file that is still being written to disk on a thread of its own, a step behind the writer: each sync
// makes the disk write out what it holds so far while the writer goes on, so the sync once the file is complete
// has only the last step left to wait for. The writer never waits for these syncs.

#include <cstdint>
#include <thread>

#include "src/models/file_growth.h"

namespace models {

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
  FileGrowth growth_;
  int error_ = 0;  // of the first failed sync; set by the thread, read once it has ended
  std::thread thread_;
};

}  // namespace models
