/*
 * Exercises a scroll position that copies of a handle share. The layout side calls update with the
 * viewport and content size, which sets the limits; the owner then moves the offset, which is zero
 * or negative and kept within them.
 */
#include "ui/layout/scroll_handle.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollHandle, CopiesShareAnOffsetKeptWithinTheContent) {
  ui::ScrollHandle owner;
  ui::ScrollHandle frame = owner;
  frame.update({{0, 0}, {100, 200}}, {100, 500});
  // 500 - 200 = 300 down, and nothing sideways, so the x of -20 below becomes 0.
  EXPECT_EQ(owner.max_offset(), (ui::Size{0, 300}));
  owner.set_offset({-20, -120});
  EXPECT_EQ(frame.offset(), (ui::Point{0, -120}));
  owner.set_offset({0, -1000});
  EXPECT_EQ(frame.offset(), (ui::Point{0, -300}));
  owner.set_offset({0, 50});
  EXPECT_EQ(frame.offset(), (ui::Point{0, 0}));
  // Content that shrinks pulls the offset back.
  owner.set_offset({0, -300});
  frame.update({{0, 0}, {100, 200}}, {100, 250});
  EXPECT_EQ(owner.offset(), (ui::Point{0, -50}));
  owner.scroll_to_top();
  EXPECT_EQ(owner.offset(), (ui::Point{0, 0}));
}

TEST(ScrollHandle, ScrollingToTheBottomHoldsThroughTheNextLayout) {
  ui::ScrollHandle handle;
  handle.update({{0, 0}, {100, 200}}, {100, 300});
  // The request lasts through one more update: the offset goes from -100 to 200 - 450 = -250, and
  // then stays although the limit grows to 400.
  handle.scroll_to_bottom();
  EXPECT_EQ(handle.offset().y, -100);
  handle.update({{0, 0}, {100, 200}}, {100, 450});  // the content grew in the same frame
  EXPECT_EQ(handle.offset().y, -250);
  handle.update({{0, 0}, {100, 200}}, {100, 600});  // later growth does not move it
  EXPECT_EQ(handle.offset().y, -250);
}

}  // namespace
