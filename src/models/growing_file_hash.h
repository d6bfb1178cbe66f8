#pragma once
// The SHA-256 digest of a file that is still being written, taken on a thread of its own a little behind the
// writer: the digest is ready soon after the last byte is written, and the writer never waits for the hashing.

#include <condition_variable>
#include <cstdint>
#include <expected>
#include <mutex>
#include <thread>

#include "lib/digest/sha256.h"

namespace local_models {

class GrowingFileHash {
 public:
  // Starts hashing the open file `fd` from its first byte; `size` bytes are already there. The descriptor must
  // stay open until the hash is finished or destroyed.
  GrowingFileHash(int fd, uint64_t size);
  // Stops the hashing, finished or not.
  ~GrowingFileHash();
  GrowingFileHash(const GrowingFileHash&) = delete;
  GrowingFileHash& operator=(const GrowingFileHash&) = delete;

  // The file now holds `size` bytes.
  void grown(uint64_t size);
  // Once the file is written: waits for the digest of all its bytes, or the error number of a failed read.
  std::expected<digest::Sha256, int> finish();

 private:
  void run();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t size_;
  bool written_ = false;  // no more bytes come
  bool stopped_ = false;  // destroyed before the end
  bool finished_ = false;
  int error_ = 0;
  digest::Sha256Stream hash_;
  std::thread thread_;
};

}  // namespace local_models
