#include "src/models/growing_file_sync.h"

#include <unistd.h>

#include <cerrno>

namespace models {
namespace {

// How much the file grows before the next sync behind the writer. Measured on a loopback download: every 8 MB
// leaves the last sync little to wait for, while far larger steps leave it most of the file's flush.
constexpr uint64_t STEP = 8u << 20;

}  // namespace

GrowingFileSync::GrowingFileSync(int fd, uint64_t size) : fd_(fd), growth_(size), thread_([this] { run(); }) {}

GrowingFileSync::~GrowingFileSync() {
  growth_.stop();
  if (thread_.joinable()) thread_.join();
}

void GrowingFileSync::grown(uint64_t size) { growth_.grown(size); }

int GrowingFileSync::finish() {
  growth_.written();
  thread_.join();
  if (::fsync(fd_) != 0 && error_ == 0) error_ = errno;
  return error_;
}

void GrowingFileSync::run() {
  uint64_t synced = 0;
  while (true) {
    const FileGrowth::Seen seen = growth_.wait_for(synced + STEP);
    if (seen.stopped || seen.written) return;
    synced = seen.size;
    // A failed sync may not be reported again by the next one on the same file, so the first error is kept.
    if (::fdatasync(fd_) != 0 && error_ == 0) error_ = errno;
  }
}

}  // namespace models
