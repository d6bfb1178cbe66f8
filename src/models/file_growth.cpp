/*
 * Shares a file's length and two end flags between threads under one mutex; each change wakes the
 * waiters, which then test their condition again.
 */
#include "src/models/file_growth.h"

namespace models {

void FileGrowth::grown(uint64_t size) {
  {
    std::lock_guard lock(mutex_);
    size_ = size;
  }
  changed_.notify_all();
}

void FileGrowth::written() {
  {
    std::lock_guard lock(mutex_);
    written_ = true;
  }
  changed_.notify_all();
}

void FileGrowth::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool FileGrowth::stopped() {
  std::lock_guard lock(mutex_);
  return stopped_;
}

FileGrowth::Seen FileGrowth::wait_for(uint64_t size) {
  std::unique_lock lock(mutex_);
  // Neither flag is ever cleared, so once one is set a wait returns at once, even for a size the
  // file never reaches.
  changed_.wait(lock, [&] { return stopped_ || written_ || size_ >= size; });
  return {size_, written_, stopped_};
}

}  // namespace models
