#include "src/models/growing_file_hash.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace local_models {
namespace {

constexpr size_t CHUNK = 1 << 20;

}  // namespace

GrowingFileHash::GrowingFileHash(int fd, uint64_t size) : fd_(fd), size_(size), thread_([this] { run(); }) {}

GrowingFileHash::~GrowingFileHash() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void GrowingFileHash::grown(uint64_t size) {
  {
    std::lock_guard lock(mutex_);
    size_ = size;
  }
  changed_.notify_all();
}

std::expected<digest::Sha256, int> GrowingFileHash::finish() {
  {
    std::unique_lock lock(mutex_);
    written_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return finished_; });
  }
  thread_.join();
  if (error_ != 0) return std::unexpected(error_);
  return hash_.finish();
}

void GrowingFileHash::run() {
  std::vector<char> buffer(CHUNK);
  uint64_t at = 0;
  auto end_with = [this](int error) {
    std::lock_guard lock(mutex_);
    error_ = error;
    finished_ = true;
    changed_.notify_all();
  };
  while (true) {
    uint64_t end = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopped_ || written_ || size_ > at; });
      if (stopped_) return;
      end = size_;
    }
    if (at == end) return end_with(0);  // written, and every byte hashed
    while (at < end) {
      const ssize_t n =
          ::pread(fd_, buffer.data(), std::min<uint64_t>(buffer.size(), end - at), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return end_with(n < 0 ? errno : EIO);  // the file is shorter than its writer said
      hash_.update(std::string_view(buffer.data(), static_cast<size_t>(n)));
      at += static_cast<uint64_t>(n);
    }
  }
}

}  // namespace local_models
