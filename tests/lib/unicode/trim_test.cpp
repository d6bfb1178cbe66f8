#include "lib/unicode/trim.h"

#include <gtest/gtest.h>

namespace unicode {
namespace {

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
  for (const auto& [text, collapsed] : cases) EXPECT_EQ(collapse_white_space(text), collapsed) << text;
}

}  // namespace
}  // namespace unicode
