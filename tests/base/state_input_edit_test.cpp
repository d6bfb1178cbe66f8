/*
 * Checks how a replacement is described as an edit: start, old end and new end, first as points
 * and then as byte offsets. The start and old end are clamped to the old text, the new end to the
 * new one.
 */
#include <gtest/gtest.h>

#include "base/input/model/replacement_input_edit.h"

namespace {

using base::input::mode::replacement_input_edit;
using rope::Point;
using rope::Rope;

TEST(ReplacementInputEdit, GivesOffsetsAndPointsClampedToBothTexts) {
  struct Case {
    const char* name;
    const char* old_text;
    const char* new_text;
    base::input::ByteRange range;
    const char* inserted;
    base::input::rope_ext::InputEdit expected;
  };
  // In the last case the inserted text would end at 1 + 4 = 5, but the new text has one byte, so
  // the new end is 1.
  const Case cases[] = {
      {"replacement across a line break", "ab\ncd", "ab\nXYZd", {3, 4}, "XYZ", {{1, 0}, {1, 1}, {1, 3}, 3, 4, 6}},
      {"insertion of a line break", "abc", "a\nbc", {1, 1}, "\n", {{0, 1}, {0, 1}, {1, 0}, 1, 1, 2}},
      {"start past the old end", "abc", "abcd", {7, 9}, "d", {{0, 3}, {0, 3}, {0, 4}, 3, 3, 4}},
      {"reversed range", "abcdef", "abXcdef", {4, 2}, "X", {{0, 4}, {0, 4}, {0, 5}, 4, 4, 5}},
      {"inserted end past the new text", "ab", "a", {1, 2}, "long", {{0, 1}, {0, 2}, {0, 1}, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(replacement_input_edit(Rope(c.old_text), Rope(c.new_text), c.range, c.inserted), c.expected);
  }
}

}  // namespace
