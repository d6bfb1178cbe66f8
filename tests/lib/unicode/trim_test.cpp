#include "lib/unicode/trim.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesWhiteSpaceAtEitherEnd) {
  struct Case {
    std::string_view text;
    std::string_view trailing;
    std::string_view both;
  };
  const Case cases[] = {
      {"", "", ""},
      {" \t\r\n", "", ""},
      {"  a b  ", "  a b", "a b"},
      {"\u00a0\u2003word\u3000", "\u00a0\u2003word", "word"},  // no-break, em and ideographic spaces
      {"\xff x \xff", "\xff x \xff", "\xff x \xff"},           // a malformed byte is no white space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicode::trim_trailing_white_space(c.text), c.trailing);
    EXPECT_EQ(unicode::trim_white_space(c.text), c.both);
  }
}

}  // namespace
