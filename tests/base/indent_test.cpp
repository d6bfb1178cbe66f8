/*
 * Checks the text of one indent unit and the width of leading whitespace.
 */
#include "base/input/editor/indent.h"

#include <gtest/gtest.h>

namespace base::input::indent {
namespace {

TEST(TabSize, UnitAndIndentCount) {
  const TabSize four{4, false};
  EXPECT_EQ(four.to_string().view(), "    ");
  EXPECT_EQ((TabSize{4, true}).to_string().view(), "\t");
  // 4 + 1 + 4: a tab adds its full size, x ends the count.
  EXPECT_EQ(four.indent_count("\t \tx\t"), 9u);
  EXPECT_EQ(four.indent_count("   "), 3u);
  EXPECT_EQ(four.indent_count("x  "), 0u);
  EXPECT_EQ(TabSize{}, (TabSize{2, false}));
}

}  // namespace
}  // namespace base::input::indent
