/*
 * Checks how byte offsets in a rope convert to and from row and column points, character indices,
 * protocol positions and UTF-16 ranges, and how words are found and ranges replaced. The texts mix
 * characters of one, two and four bytes, so a mix-up of units gives a different number. Offsets
 * past the end or inside a character count as ordinary input with a defined, clamped result.
 */
#include "base/input/model/rope_ext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::input::rope_ext {
namespace {

// "a" then U+1F600 (four bytes, two UTF-16 units).
const std::string EMOJI = "a\xF0\x9F\x98\x80";

TEST(RopeExt, RowsSplitAtLineFeedOnly) {
  const Rope text("ab\r\ncd");
  EXPECT_EQ(offset_to_point(text, 3), (Point{0, 3}));
  EXPECT_EQ(offset_to_point(text, 4), (Point{1, 0}));
  EXPECT_EQ(slice_line(text, 0), "ab\r");
  EXPECT_EQ(slice_line(text, 7), "");
  // The carriage return belongs to the row, so row 0 ends at 3, just before the line feed. A row
  // that does not exist gives the length of the text.
  EXPECT_EQ(line_end_offset(text, 0), 3u);
  EXPECT_EQ(line_end_offset(text, 1), 6u);
  EXPECT_EQ(line_end_offset(text, 9), 6u);
}

TEST(RopeExt, ClippingAndCharIndices) {
  const Rope text("x\xC3\xA9y");  // x, é (two bytes), y
  EXPECT_EQ(clip_offset(text, 2, Bias::Left), 1u);
  EXPECT_EQ(clip_offset(text, 2, Bias::Right), 3u);
  EXPECT_EQ(clip_offset(text, 99, Bias::Right), 4u);
  EXPECT_EQ(offset_to_char_index(text, 2), 2u);  // inside é counts é
  EXPECT_EQ(char_index_to_offset(text, 2), 3u);
  EXPECT_EQ(char_index_to_offset(text, 10), 4u);
  EXPECT_EQ(char_at(text, 1), U'\u00E9');
  EXPECT_FALSE(char_at(text, 2));
  EXPECT_FALSE(char_at(text, 4));
}

TEST(RopeExt, ProtocolPositionsCountScalarValues) {
  const Rope text(EMOJI + "\nxy\n");
  // The emoji is one scalar value over bytes 1 to 5, so offset 5 is column 2; counted in UTF-16
  // units it would be 3.
  EXPECT_EQ(offset_to_position(text, 5), (Position{0, 2}));
  EXPECT_EQ(position_to_offset(text, {0, 2}), 5u);
  EXPECT_EQ(offset_to_position(text, 7), (Position{1, 1}));
  EXPECT_EQ(position_to_offset(text, {0, 9}), 5u);  // past the row's end: end of its content
  EXPECT_EQ(position_to_offset(text, {1, 2}), 8u);
  EXPECT_EQ(position_to_offset(text, {5, 0}), text.len());
  // Offsets 2 to 4 are left out: they lie inside the emoji, and no position can name them.
  for (std::size_t offset : {0u, 1u, 5u, 6u, 7u, 8u, 9u}) {
    EXPECT_EQ(position_to_offset(text, offset_to_position(text, offset)), offset) << offset;
  }
}

TEST(RopeExt, HoverWord) {
  struct Case {
    const char* text;
    std::size_t offset;
    std::optional<ByteRange> word;
  };
  const std::vector<Case> cases = {
      {"foo bar", 0, ByteRange{0, 3}},
      {"foo bar", 2, ByteRange{0, 3}},
      {"foo bar", 3, ByteRange{0, 3}},
      {"foo bar", 4, ByteRange{4, 7}},
      {"foo bar", 7, std::nullopt},
      {"a, b", 2, std::nullopt},
      {"x_1 \xCE\xB1\xCE\xB2", 5, ByteRange{4, 8}},  // Greek letters are alphanumeric
  };
  for (const Case& c : cases) EXPECT_EQ(word_range(Rope(c.text), c.offset), c.word) << c.text << " @" << c.offset;
}

TEST(RopeExt, ReplaceNeverSplitsACharacter) {
  struct Case {
    ByteRange range;
    const char* inserted;
    const char* result;
  };
  const std::vector<Case> cases = {
      {{2, 2}, "-", "x-\xC3\xA9y"},  // an insertion inside é goes before it
      {{2, 3}, "", "xy"},            // a deletion that touches é takes all of it
      {{3, 1}, "-", "x\xC3\xA9-y"},  // reversed: the empty range at its start
      {{1, 99}, "!", "x!"},
  };
  for (const Case& c : cases) {
    Rope text("x\xC3\xA9y");
    replace(text, c.range, c.inserted);
    EXPECT_EQ(text.to_string(), c.result);
  }
}

TEST(Utf16Ranges, ConvertEachEndOnItsOwn) {
  const Rope text(EMOJI);
  EXPECT_EQ(range_to_utf16(text, {1, 5}), (Utf16Range{1, 3}));
  EXPECT_EQ(range_to_utf16(text, {1, 99}), (Utf16Range{1, 3}));
  EXPECT_EQ(range_from_utf16(text, {1, 3}), (ByteRange{1, 5}));
  // Unit 2 falls between the two halves of the surrogate pair and moves back to the emoji's first
  // byte.
  EXPECT_EQ(range_from_utf16(text, {2, 2}), (ByteRange{1, 1}));
  EXPECT_EQ(range_from_utf16(text, {7, 9}), (ByteRange{5, 5}));
  // Each end is converted alone and the two are not put in order, so a reversed range stays
  // reversed.
  EXPECT_EQ(range_from_utf16(text, {3, 1}), (ByteRange{5, 1}));

  const Rope empty;
  EXPECT_EQ(range_to_utf16(empty, {3, 7}), (Utf16Range{0, 0}));
  EXPECT_EQ(range_from_utf16(empty, {3, 7}), (ByteRange{0, 0}));
}

}  // namespace
}  // namespace base::input::rope_ext
