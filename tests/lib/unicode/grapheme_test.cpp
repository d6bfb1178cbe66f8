/*
 * Checks the splitting of text into grapheme clusters in two ways. A table gives texts with the
 * clusters expected of them; then generated texts are split and the boundaries compared with those
 * of ICU's character iterator. Once the two lists agree, the list serves as the reference for the
 * three queries that take a byte offset, so the walk over clusters and the queries are held to the
 * same answer at each offset.
 */
#include "lib/unicode/grapheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/lib/unicode/reference.h"

namespace unicode {
namespace {

// A text and the clusters it must split into, in order; joined together, the clusters give the
// text back.
struct Case {
  std::string text;
  std::vector<std::string> clusters;
};

// Regional indicators pair from the start of their run, so the row with five of them yields two
// pairs and a single one left over. Bytes that form no character, such as a truncated sequence,
// become clusters of one byte each.
TEST(Graphemes, FollowTheExtendedClusterRules) {
  const std::vector<Case> cases = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"a\r\nb\n\r", {"a", "\r\n", "b", "\n", "\r"}},
      {"e\u0301\u0302x", {"e\u0301\u0302", "x"}},
      {"\r\u0301", {"\r", "\u0301"}},  // nothing attaches to a control character
      {"\U0001F469\u200D\U0001F469\u200D\U0001F467!", {"\U0001F469\u200D\U0001F469\u200D\U0001F467", "!"}},
      {"\U0001F44D\U0001F3FD\u2764\uFE0F", {"\U0001F44D\U0001F3FD", "\u2764\uFE0F"}},
      {"a\u200D\U0001F600", {"a\u200D", "\U0001F600"}},  // a joiner after a letter joins no emoji
      {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE",
       {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7", "\U0001F1EE"}},
      {"\u1100\u1161\u11A8\uAC00\u11A8", {"\u1100\u1161\u11A8", "\uAC00\u11A8"}},
      {"\u0915\u093F", {"\u0915\u093F"}},                              // a spacing mark
      {"\u0915\u094D\u0937\u0915", {"\u0915\u094D\u0937", "\u0915"}},  // a virama links a conjunct
      {"\u0600\u0661", {"\u0600\u0661"}},                              // a prepended mark
      {"a\xFF\xE2\x82z", {"a", "\xFF", "\xE2", "\x82", "z"}},
  };
  // The message lists code points because combining marks, joiners and control characters would be
  // hard to tell apart when printed as text.
  for (const Case& c : cases)
    EXPECT_EQ(testing::segment_texts(c.text, Graphemes(c.text)), c.clusters) << testing::describe(c.text);
}

TEST(Graphemes, AgreeWithIcuAndWithTheBoundaryQueries) {
  // The pool is small so that characters whose rules depend on their neighbours, such as joiners,
  // viramas, Hangul letters and regional indicators, often land side by side. INVALID_BYTE lies
  // above the last code point; random_text writes it as the byte 0xFF.
  constexpr std::array<char32_t, 37> pool = {'a',
                                             ' ',
                                             '\r',
                                             '\n',
                                             '\t',
                                             0x0085,
                                             0x00AD,
                                             0x0301,
                                             0x0600,
                                             0x0903,
                                             0x093F,
                                             0x0915,
                                             0x1100,
                                             0x1161,
                                             0x11A8,
                                             0xAC00,
                                             0xAC01,
                                             0x200B,
                                             0x200D,
                                             0x2764,
                                             0xFE0F,
                                             0x1F1E6,
                                             0x1F1FA,
                                             0x1F3FB,
                                             0x1F468,
                                             0x1F600,
                                             0x4E00,
                                             0x00E9,
                                             0x1F9B0,
                                             0x094D,
                                             0x093C,
                                             0x0995,
                                             0x09CD,
                                             0x0A95,
                                             0x0ACD,
                                             0x0B95,
                                             testing::INVALID_BYTE};
  std::vector<std::string> texts;
  // Each ASCII character is tried doubled, before a combining accent and after a carriage return:
  // 128 characters in 3 patterns give 384 texts, whatever the random draw brings.
  for (char32_t c = 0; c < 0x80; ++c) {
    for (const std::u32string& pattern : {std::u32string{c, c}, std::u32string{c, 0x0301}, std::u32string{'\r', c}}) {
      std::string text;
      for (const char32_t p : pattern) append_utf8(text, p);
      texts.push_back(text);
    }
  }
  std::mt19937 random(14);
  // Lengths run from 1 to 12 characters, so no text is empty.
  for (int round = 0; round < 20000; ++round) texts.push_back(testing::random_text(random, pool, 1 + round % 12));
  for (const std::string& text : texts) {
    const std::vector<std::size_t> ours = testing::segment_boundaries(Graphemes(text));
    // This must hold before the loop below, which takes its expected values from this list.
    ASSERT_EQ(ours, testing::icu_boundaries(UBRK_CHARACTER, text)) << testing::describe(text);

    // The range goes one past the end of the text, where the queries must still answer: no
    // boundary there, and the text's length both as the previous and as the next one.
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      // The first boundary after the offset and the first at or after it differ only when the
      // offset is itself a boundary. With boundaries 0, 3 and 4, offset 1 gives previous 0 and
      // next 3, while offset 3 gives previous 0 and next 4.
      const auto after = std::upper_bound(ours.begin(), ours.end(), offset);
      const auto at_or_after = std::lower_bound(ours.begin(), ours.end(), offset);
      const bool boundary = at_or_after != ours.end() && *at_or_after == offset;
      // The list begins with 0, so for an offset above 0 the iterator is past the first element
      // and can be stepped back; offset 0 has to be handled apart.
      const std::size_t previous = offset == 0 ? 0 : *std::prev(at_or_after);
      const std::size_t next = after == ours.end() ? text.size() : *after;
      ASSERT_EQ(is_grapheme_boundary(text, offset), boundary) << offset << ": " << testing::describe(text);
      ASSERT_EQ(previous_grapheme_boundary(text, offset), previous) << offset << ": " << testing::describe(text);
      ASSERT_EQ(next_grapheme_boundary(text, offset), next) << offset << ": " << testing::describe(text);
    }
  }
}

}  // namespace
}  // namespace unicode
