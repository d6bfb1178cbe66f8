/*
 * Checks the arithmetic that turns a viewport and content length into a thumb, and the two
 * mappings between scroll offset and thumb place. Offsets are zero or negative: the further the
 * content is scrolled, the lower the value.
 */
#include "base/scrollbar/geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace base::scrollbar {
namespace {

TEST(ScrollbarGeometry, ThumbLengthTravelAndInset) {
  struct Case {
    const char* what;
    AxisInput in;
    AxisGeometry expected;
  };
  // In the first case 200 of 400 in view gives a thumb of 100, drawn as 92 with 4 off each end,
  // and a travel of 200 - 100. Reserving 16 in the last case cuts the travel to 84 but not the
  // thumb.
  const Case cases[] = {
      {"proportional thumb", {0, 200, 400, 0, 48, 4}, {0, 4, 92, 100, 200}},
      {"short thumb grows to the minimum", {0, 100, 400, 0, 48, 4}, {0, 4, 40, 52, 300}},
      {"very long content keeps the minimum", {10, 100, 100000, 0, 48, 4}, {10, 4, 40, 52, 99900}},
      {"track shorter than the minimum", {0, 30, 1000, 0, 48, 4}, {0, 4, 22, 0, 970}},
      {"inset at most half the thumb", {0, 30, 1000, 0, 48, 20}, {0, 15, 0, 0, 970}},
      {"room left for the other bar", {0, 200, 400, 16, 48, 4}, {0, 4, 92, 84, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(axis_geometry(c.in), c.expected) << c.what;
}

TEST(ScrollbarGeometry, ThumbStartFollowsTheOffset) {
  const AxisGeometry g{10, 4, 92, 100, 200};
  EXPECT_FLOAT_EQ(thumb_start(g, 0), 14);
  EXPECT_FLOAT_EQ(thumb_start(g, -100), 64);
  EXPECT_FLOAT_EQ(thumb_start(g, -200), 114);
  EXPECT_FLOAT_EQ(thumb_start(g, -900), 114);  // past the end stays at the end
}

TEST(ScrollbarGeometry, PointerPositionIsClampedToTheScrollableRange) {
  const AxisGeometry g{0, 4, 92, 100, 200};
  struct Case {
    float pointer;
    float grab;
    float expected;
  };
  // For the first, (54 - 0 - 4) / 100 × 200 = 100, negated.
  const Case cases[] = {{54, 0, -100}, {100, 46, -100}, {-30, 0, 0}, {500, 0, -200}, {104, 0, -200}};
  for (const Case& c : cases) {
    std::optional<float> p = position_for_pointer(g, c.pointer, c.grab);
    ASSERT_TRUE(p.has_value());
    EXPECT_FLOAT_EQ(*p + 0.0f, c.expected) << c.pointer << " grab " << c.grab;
  }
  EXPECT_EQ(position_for_pointer({0, 4, 22, 0, 970}, 10, 0), std::nullopt) << "a thumb as long as its track";
}

}  // namespace
}  // namespace base::scrollbar
