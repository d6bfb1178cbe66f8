/*
 * Checks trimming at either end or both, and the collapsing of white space, against tables that
 * mix ASCII spaces, wider Unicode ones and characters that only look like candidates.
 */
#include "lib/unicode/trim.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesUnicodeWhiteSpaceAtTheChosenEnds) {
  struct Case {
    std::string_view text, leading, trailing, both;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {" \t\n", "", "", ""},
      {"  a b\n", "a b\n", "  a b", "a b"},
      {"\u3000\u00A0word\u2029", "word\u2029", "\u3000\u00A0word", "word"},
      {"\xFF x \xFF", "\xFF x \xFF", "\xFF x \xFF", "\xFF x \xFF"},  // an invalid byte is no white space
  };
  // Trimming stops at the first character that is not white space, so spaces behind an invalid
  // byte stay.
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::trim_leading_white_space(c.text), c.leading) << c.text;
    EXPECT_EQ(unicode::trim_trailing_white_space(c.text), c.trailing) << c.text;
    EXPECT_EQ(unicode::trim_white_space(c.text), c.both) << c.text;
  }
}

// Runs at the ends vanish, and a run inside becomes one ASCII space whatever it held: a carriage
// return and line feed together leave a single space.
TEST(Trim, CollapsingWhiteSpaceKeepsOneSpaceBetweenPieces) {
  const std::pair<const char*, const char*> cases[] = {
      {"  New   York ", "New York"},
      {"GitHub", "GitHub"},
      {"", ""},
      {" \t\n ", ""},
      {"a\u00a0\u3000b", "a b"},  // no-break and ideographic spaces are white space
      {"a\u200bb", "a\u200bb"},   // a zero width space is not
      {"\u2028caf\u00e9\r\nau lait", "caf\u00e9 au lait"},
  };
  for (const auto& [text, collapsed] : cases) EXPECT_EQ(unicode::collapse_white_space(text), collapsed) << text;
}

}  // namespace
