// Every operation of the facility takes arbitrary bytes: it must end, cover the text and stay inside it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lib/unicode/case_map.h"
#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "lib/unicode/utf8.h"
#include "lib/unicode/word.h"

namespace unicode {
namespace {

// Each segment must begin where the one before it ended, hold at least one byte and end where a
// character starts; the last check catches a tail left out. An empty text passes only with no
// segments. The ASSERT macros return from this helper alone, so the calling test carries on after
// a failure.
template <typename Segments>
void expect_cover(const std::string& text, const Segments& segments) {
  std::size_t expected_start = 0;
  for (const auto& segment : segments) {
    ASSERT_EQ(segment.start, expected_start);
    ASSERT_GT(segment.end, segment.start);
    ASSERT_TRUE(starts_char(text, segment.end));
    expected_start = segment.end;
  }
  ASSERT_EQ(expected_start, text.size());
}

TEST(AnyBytes, SegmentAndMapWithoutFailing) {
  // The fixed seed gives the same texts on each run, and their lengths cycle from 0 to 39 bytes,
  // so empty texts come up too.
  std::mt19937 random(1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = 0; i < round % 40; ++i) text.push_back(static_cast<char>(byte(random)));
    expect_cover(text, Graphemes(text));
    expect_cover(text, WordSegments(text));
    // Starting at 0 makes a break at offset 0 fail, and an empty text passes only when it has no
    // breaks.
    std::size_t last_break = 0;
    for (const LineBreak& b : line_breaks(text)) {
      ASSERT_GT(b.offset, last_break);
      ASSERT_LE(b.offset, text.size());
      last_break = b.offset;
    }
    ASSERT_EQ(last_break, text.size());
    // Offsets inside a character are asked too: each query must still move, or a loop stepping by
    // it would not end.
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
      const std::size_t next = next_grapheme_boundary(text, offset);
      const std::size_t previous = previous_grapheme_boundary(text, offset);
      ASSERT_TRUE(offset == text.size() ? next == offset : next > offset);
      ASSERT_TRUE(offset == 0 ? previous == 0 : previous < offset);
    }
    // The string mapping and the one character by character differ only in the final sigma.
    if (text.find("\xCE\xA3") == std::string::npos) {
      ASSERT_EQ(lowercase(text), lowercase_chars(text));
    }
    ASSERT_EQ(uppercase(text).empty(), text.empty());
  }
}

TEST(AnyBytes, LongRunsStayLinear) {
  std::string flags;
  for (int i = 0; i < 100000; ++i) flags += "\U0001F1FA";  // an odd run of regional indicators, 400,000 bytes
  std::size_t count = 0;
  for (const Segment& g : Graphemes(flags)) count += g.end > g.start;
  // Indicators pair up from the start: 100,000 of them make 50,000 clusters of 8 bytes, so the
  // last boundary before the end lies 8 bytes back.
  EXPECT_EQ(count, 50000u);
  EXPECT_EQ(previous_grapheme_boundary(flags, flags.size()), flags.size() - 8);
  EXPECT_EQ(word_segments(flags).size(), 50000u);
  std::string marks = "a";
  for (int i = 0; i < 100000; ++i) marks += "\u0301";
  EXPECT_EQ(next_grapheme_boundary(marks, 1), marks.size());
  EXPECT_EQ(word_segments(marks).size(), 1u);
}

}  // namespace
}  // namespace unicode
