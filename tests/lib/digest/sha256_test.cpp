#include "lib/digest/sha256.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(Sha256, DigestsMatchTheStandardTestVectors) {
  struct Case {
    std::string data;
    std::string hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [data, hex] : cases) EXPECT_EQ(digest::hex(digest::sha256(data)), hex) << data.size();
}

// Fed in pieces of any size, the stream gives the digest of the whole, and starts over after each digest.
TEST(Sha256, AStreamFedInPiecesDigestsTheWhole) {
  const std::string data(100'003, 'q');
  digest::Sha256Stream stream;
  for (const std::size_t piece : {std::size_t{1}, std::size_t{64}, std::size_t{4097}}) {
    for (std::size_t at = 0; at < data.size(); at += piece) stream.update(std::string_view(data).substr(at, piece));
    EXPECT_EQ(stream.finish(), digest::sha256(data)) << piece;
  }
  stream.update("thrown away");
  stream.reset();
  stream.update("abc");
  EXPECT_EQ(stream.finish(), digest::sha256("abc"));
  EXPECT_EQ(stream.finish(), digest::sha256(""));
}

TEST(Sha256, DigestsTheBytesGivenNotAString) {
  const std::string with_zero("a\0b", 3);
  EXPECT_NE(digest::sha256(with_zero), digest::sha256("a"));
  EXPECT_EQ(digest::hex(std::array<std::uint8_t, 3>{0x00, 0x7f, 0xff}), "007fff");
}

}  // namespace

// A digest taken on a thread that outlives main (a download being verified while the writer quits) must not meet a
// library that exiting has already taken down.
TEST(Sha256DeathTest, DigestsOnAThreadDuringExitEndCleanly) {
  for (int exit = 0; exit < 8; ++exit) {
    EXPECT_EXIT(
        {
          std::atomic<bool> hashing = false;
          std::thread([&hashing] {
            const std::string data(4096, 'x');
            for (;;) {
              digest::Sha256Stream stream;
              stream.update(data);
              (void)stream.finish();
              (void)digest::sha256(data);
              hashing = true;
            }
          }).detach();
          while (!hashing) std::this_thread::yield();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
