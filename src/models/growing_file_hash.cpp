#include "src/models/growing_file_hash.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace models {
namespace {

constexpr size_t CHUNK = 1 << 20;

}  // namespace

GrowingFileHash::GrowingFileHash(int fd, uint64_t size) : fd_(fd), growth_(size), thread_([this] { run(); }) {}

GrowingFileHash::~GrowingFileHash() {
  growth_.stop();
  if (thread_.joinable()) thread_.join();
}

void GrowingFileHash::grown(uint64_t size) { growth_.grown(size); }

std::expected<digest::Sha256, int> GrowingFileHash::finish() {
  growth_.written();
  thread_.join();
  if (error_ != 0) return std::unexpected(error_);
  return hash_.finish();
}

void GrowingFileHash::run() {
  std::vector<char> buffer(CHUNK);
  uint64_t at = 0;
  while (true) {
    const FileGrowth::Seen seen = growth_.wait_for(at + 1);
    if (seen.stopped || at == seen.size) return;  // given up, or written and every byte hashed
    while (at < seen.size) {
      // The earlier bytes of a resumed download can be gigabytes: a cancel or quit does not wait for them.
      if (growth_.stopped()) return;
      const ssize_t n =
          ::pread(fd_, buffer.data(), std::min<uint64_t>(buffer.size(), seen.size - at), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;  // EIO: the file is shorter than its writer said
        return;
      }
      hash_.update(std::string_view(buffer.data(), static_cast<size_t>(n)));
      at += static_cast<uint64_t>(n);
    }
  }
}

}  // namespace models
