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
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::trim_leading_white_space(c.text), c.leading) << c.text;
    EXPECT_EQ(unicode::trim_trailing_white_space(c.text), c.trailing) << c.text;
    EXPECT_EQ(unicode::trim_white_space(c.text), c.both) << c.text;
  }
}

}  // namespace
