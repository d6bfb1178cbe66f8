#include "src/models/growing_file_sync.h"

#include <unistd.h>

#include <cerrno>

namespace local_models {
namespace {

// How much the file grows before the next sync behind the writer. Measured on a loopback download: every 8 MB
// leaves the last sync little to wait for, while far larger steps leave it most of the file's flush.
constexpr uint64_t STEP = 8u << 20;

}  // namespace

GrowingFileSync::GrowingFileSync(int fd, uint64_t size) : fd_(fd), size_(size), thread_([this] { run(); }) {}

GrowingFileSync::~GrowingFileSync() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void GrowingFileSync::grown(uint64_t size) {
  {
    std::lock_guard lock(mutex_);
    size_ = size;
  }
  changed_.notify_all();
}

int GrowingFileSync::finish() {
  {
    std::lock_guard lock(mutex_);
    written_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (::fsync(fd_) != 0 && error_ == 0) error_ = errno;
  return error_;
}

void GrowingFileSync::run() {
  uint64_t synced = 0;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopped_ || written_ || size_ - synced >= STEP; });
      if (stopped_ || written_) return;
      synced = size_;
    }
    // A failed sync may not be reported again by the next one on the same file, so the first error is kept.
    if (::fdatasync(fd_) != 0) {
      std::lock_guard lock(mutex_);
      if (error_ == 0) error_ = errno;
    }
  }
}

}  // namespace local_models
