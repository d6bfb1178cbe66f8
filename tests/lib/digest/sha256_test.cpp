#include "lib/digest/sha256.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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

TEST(Sha256, DigestsTheBytesGivenNotAString) {
  const std::string with_zero("a\0b", 3);
  EXPECT_NE(digest::sha256(with_zero), digest::sha256("a"));
  EXPECT_EQ(digest::hex(std::array<std::uint8_t, 3>{0x00, 0x7f, 0xff}), "007fff");
}

}  // namespace
