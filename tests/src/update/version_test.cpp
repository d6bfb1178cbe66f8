/*
 * Pins down how version texts are split into parts and ordered, trying each pair both ways round,
 * and that digests are lower-case hexadecimal SHA-256.
 */
#include "src/update/version.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using update::newer;
using update::newer_parts;
using update::VersionParts;

TEST(VersionOrder, ComparesNumbersThenLengthThenPreRelease) {
  struct Case {
    const char* a;
    const char* b;
    bool a_newer;
    bool b_newer;
  };
  const Case cases[] = {
      {"0.1.6", "0.1.5", true, false},      {"0.10", "0.9", true, false},
      {"0.1.5.0", "0.1.5", true, false},    {"1.2.0", "1.2", true, false},
      {"0.1.6-beta", "0.1.5", true, false}, {"0.1.6", "0.1.6-beta", true, false},
      {"1.0-rc2", "1.0-rc10", true, false},  // byte order, not numeric
      {"1.0-rc2", "1.0-rc", true, false},    // a prefix is the smaller
      {"v0.1.5", "0.1.5", false, false},    {"vv0.1.5", "0.1.5", false, false},
      {"0.1.5", "0.1.5", false, false},     {"", "0", false, false},
      {"1.x", "1.0", false, false},         {"1.0-", "1.0", false, true},  // an empty pre-release text is still one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newer(c.a, c.b), c.a_newer) << c.a << " vs " << c.b;
    // The swapped pair tells equal from older: "v0.1.5" and "0.1.5" are newer in neither
    // direction, while "1.0" is newer than "1.0-".
    EXPECT_EQ(newer(c.b, c.a), c.b_newer) << c.b << " vs " << c.a;
  }
}

TEST(VersionOrder, ReadsPartsLeniently) {
  // The largest number a part can hold is kept; one more no longer fits, and that part reads as 0.
  constexpr uint64_t MAX = std::numeric_limits<uint64_t>::max();
  struct Case {
    const char* version;
    VersionParts parts;
  };
  // An empty or unreadable part counts as 0, so "1..2" gives 1, 0, 2. The first "-" starts the
  // pre-release text, and later ones belong to it. No "-" at all gives nullopt, which differs from
  // an empty text.
  const Case cases[] = {
      {"0.1.5", {{0, 1, 5}, std::nullopt}},
      {"", {{0}, std::nullopt}},
      {"1..2", {{1, 0, 2}, std::nullopt}},
      {"1.x", {{1, 0}, std::nullopt}},
      {"vv1.2", {{1, 2}, std::nullopt}},
      {"V1.2", {{0, 2}, std::nullopt}},  // only a lower-case "v" is dropped
      {"+3.+", {{3, 0}, std::nullopt}},
      {"18446744073709551615", {{MAX}, std::nullopt}},
      {"18446744073709551616", {{0}, std::nullopt}},
      {"1.0-rc2-fix", {{1, 0}, "rc2-fix"}},
      {"1.2-", {{1, 2}, ""}},
      {"-beta", {{0}, "beta"}},
  };
  for (const Case& c : cases) EXPECT_EQ(newer_parts(c.version), c.parts) << c.version;
}

TEST(Digest, IsLowerCaseHexadecimalSha256) {
  EXPECT_EQ(update::sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(update::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The length is given because the leading zero byte would otherwise end the text at once.
  EXPECT_EQ(update::sha256(std::string("\0\xff", 2)).size(), 64u);
}

}  // namespace
