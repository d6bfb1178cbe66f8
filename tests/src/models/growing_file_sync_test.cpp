#include "src/models/growing_file_sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that grows past several sync steps while the syncs follow it ends synced.
TEST(GrowingFileSync, FollowsAGrowingFileToTheEnd) {
  const fs::path path = fs::temp_directory_path() / ("keldo-growing-sync-" + std::to_string(::getpid()));
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    models::GrowingFileSync sync(fd, 0);
    const std::string piece(3 << 20, 's');
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) {
      ASSERT_EQ(::write(fd, piece.data(), piece.size()), ssize_t(piece.size()));
      sync.grown(size += piece.size());
    }
    EXPECT_EQ(sync.finish(), 0);
  }
  ::close(fd);
  fs::remove(path);
}

// A descriptor that cannot be synced ends in the error, not in a success that would let unsynced bytes be moved
// into place.
TEST(GrowingFileSync, AFailedSyncIsTheOutcome) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    models::GrowingFileSync sync(ends[1], 0);
    sync.grown(64u << 20);  // past the step: a sync is tried behind the writer as well as at the end
    EXPECT_EQ(sync.finish(), EINVAL);
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
