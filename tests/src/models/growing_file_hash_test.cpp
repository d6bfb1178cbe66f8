#include "src/models/growing_file_hash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;

class GrowingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("keldo-growing-hash-" + std::to_string(::getpid()));
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    ::close(fd_);
    fs::remove(path_);
  }
  void append(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  fs::path path_;
  int fd_ = -1;
};

// The bytes there before and those written while the hash runs, in pieces larger and smaller than its reads,
// give the digest of the whole file.
TEST_F(GrowingFile, DigestsEveryByteWrittenBeforeAndWhileItRuns) {
  const std::string before(3000, 'b');
  append(before);
  models::GrowingFileHash hash(fd_, before.size());
  std::string all = before;
  for (const std::size_t piece : {std::size_t{1}, std::size_t{(1 << 20) + 7}, std::size_t{4096}}) {
    const std::string bytes(piece, static_cast<char>('a' + piece % 26));
    append(bytes);
    all += bytes;
    hash.grown(all.size());
  }
  const auto sum = hash.finish();
  ASSERT_TRUE(sum.has_value());
  EXPECT_EQ(*sum, digest::sha256(all));
}

TEST_F(GrowingFile, AFileShorterThanItsWriterSaidIsAnError) {
  append("short");
  models::GrowingFileHash hash(fd_, 5);
  hash.grown(50);
  const auto sum = hash.finish();
  ASSERT_FALSE(sum.has_value());
  EXPECT_EQ(sum.error(), EIO);
}

// A hash given up before the end stops its thread without waiting for bytes that never come.
TEST_F(GrowingFile, StopsWhenDestroyedBeforeTheEnd) {
  // The process's threads, as the kernel lists them.
  const auto threads = [] {
    return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
  };
  const auto before = threads();
  append("some");
  {
    models::GrowingFileHash hash(fd_, 4);
    hash.grown(4);
    EXPECT_EQ(threads(), before + 1);
  }
  // A joined thread leaves the kernel's list a moment after it ended.
  EXPECT_TRUE(test_support::wait_until([&] { return threads() == before; })) << "the hashing thread outlived its hash";
}

}  // namespace
