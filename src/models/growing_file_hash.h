#pragma once
// The SHA-256 digest of a file that is still being written, taken on a thread of its own a little behind the
// writer: the digest is ready soon after the last byte is written, and the writer never waits for the hashing.

#include <cstdint>
#include <expected>
#include <thread>

#include "lib/digest/sha256.h"
#include "src/models/file_growth.h"

namespace models {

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
  FileGrowth growth_;
  int error_ = 0;  // of a failed read; set by the thread, read once it has ended
  digest::Sha256Stream hash_;
  std::thread thread_;
};

}  // namespace models
