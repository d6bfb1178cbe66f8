/*
 * Checks the UTF-8 layer: decoding forward and backward, finding character starts, encoding,
 * counting UTF-16 units and measuring an ASCII prefix. The rule that ties them together is that a
 * byte which begins no well-formed sequence counts as one character of length 1. The random test
 * compares the two walks and the start query on such bytes, since they must cut any text at the
 * same places.
 */
#include "lib/unicode/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace unicode {
namespace {

// The code point expected at offset 0 and the number of bytes it takes up, which for malformed
// input is less than the bytes given.
struct Case {
  std::string bytes;
  char32_t code_point;
  std::uint8_t length;
};

// A malformed sequence uses up only its first byte, so in E2 82 followed by z the next decode
// begins at 82 and the z is still read as itself.
TEST(Utf8, DecodesWellFormedSequencesAndOneByteOfAnythingElse) {
  const std::vector<Case> cases = {
      {"a", 'a', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", REPLACEMENT_CHARACTER, 1},              // stray continuation byte
      {"\xC0\xAF", REPLACEMENT_CHARACTER, 1},          // overlong
      {"\xE0\x80\xAF", REPLACEMENT_CHARACTER, 1},      // overlong
      {"\xED\xA0\x80", REPLACEMENT_CHARACTER, 1},      // a surrogate
      {"\xF4\x90\x80\x80", REPLACEMENT_CHARACTER, 1},  // above U+10FFFF
      {"\xE2\x82", REPLACEMENT_CHARACTER, 1},          // truncated
      {"\xE2\x82z", REPLACEMENT_CHARACTER, 1},         // interrupted
      {"\xFF", REPLACEMENT_CHARACTER, 1},
  };
  for (const Case& c : cases) {
    const Decoded decoded = decode(c.bytes, 0);
    EXPECT_EQ(decoded.code_point, c.code_point) << c.bytes;
    EXPECT_EQ(decoded.length, c.length) << c.bytes;
  }
  // Length 0 means there is nothing to read in that direction, so a walk has to test for the end
  // itself or it would stand still.
  EXPECT_EQ(decode("ab", 2).length, 0);
  EXPECT_EQ(decode_before("ab", 0).length, 0);
  EXPECT_EQ(decode_before("a\xC3\xA9", 9).code_point, 0xE9u);  // past the end reads as the end
}

// Whatever the bytes, walking forward, walking backward and asking where characters start give the same answer.
TEST(Utf8, ForwardAndBackwardWalksAgreeOnAnyBytes) {
  // The continuation bytes sit at the edges of what may follow certain lead bytes: after E0 the
  // second byte starts at A0, after ED it stops at 9F, and after F4 it stops at 8F.
  constexpr std::array<unsigned char, 14> bytes = {'a',  0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0,
                                                   0xC3, 0xE0, 0xE2, 0xED, 0xF0, 0xF4, 0xFF};
  std::mt19937 random(8);
  std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int i = 0; i < 1 + round % 10; ++i) text.push_back(static_cast<char>(bytes[pick(random)]));
    std::vector<std::size_t> forward;
    for (std::size_t offset = 0; offset < text.size(); offset += decode(text, offset).length) forward.push_back(offset);
    std::vector<std::size_t> backward;
    for (std::size_t offset = text.size(); offset > 0;) {
      offset -= decode_before(text, offset).length;
      // Inserting at the front keeps the offsets ascending, ready to compare with the forward
      // list.
      backward.insert(backward.begin(), offset);
    }
    ASSERT_EQ(forward, backward);
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      // The end of the text counts as a start although no walk lists it; one past the end does
      // not.
      const bool starts = offset == text.size() || std::find(forward.begin(), forward.end(), offset) != forward.end();
      ASSERT_EQ(starts_char(text, offset), starts) << offset;
    }
  }
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  for (const char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string text;
    append_utf8(text, c);
    EXPECT_EQ(decode(text, 0).code_point, c);
    EXPECT_EQ(decode(text, 0).length, text.size());
  }
  // The first and last surrogates and the first value above U+10FFFF have no encoding, so the
  // three bytes of U+FFFD are written instead.
  for (const char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string text;
    append_utf8(text, c);
    EXPECT_EQ(text, "\xEF\xBF\xBD");
  }
}

TEST(Utf8, Utf16LengthCountsTwoUnitsAboveTheBasicPlaneAndOneForAnInvalidByte) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("abc"), 3u);
  // Six characters in nine bytes, each a single unit; the emoji below takes two units and its x
  // one.
  EXPECT_EQ(utf16_length("caf\u00E9 \u20AC"), 6u);
  EXPECT_EQ(utf16_length("\U0001F600x"), 3u);
  EXPECT_EQ(utf16_length("\xF0\x9F\x98"), 3u);  // a truncated four-byte sequence: three invalid bytes
}

// The prefix is measured eight bytes at a time and then byte by byte: a non-ASCII byte anywhere in or after the
// first blocks must stop it exactly there.
TEST(Utf8, AsciiPrefixStopsAtTheFirstByteAboveAscii) {
  // Lengths up to 20 give no, one or two full blocks of eight, with each possible remainder from 0
  // to 7.
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string ascii(length, 'a');
    EXPECT_EQ(ascii_prefix(ascii), length);
    for (std::size_t at = 0; at < length; ++at) {
      // 0x80 is the lowest value above ASCII. The letters after the high byte show that counting
      // does not resume behind it.
      for (const char high : {'\x80', '\xC3', '\xFF'}) {
        std::string text = ascii;
        text[at] = high;
        EXPECT_EQ(ascii_prefix(text), at) << "length " << length << ", byte " << at;
      }
    }
  }
}

}  // namespace
}  // namespace unicode
