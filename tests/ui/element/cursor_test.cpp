#include <gtest/gtest.h>

#include "tests/ui/element/element_fixture.h"

namespace ui {
namespace {

using namespace element_test;

TEST(Cursor, ThePlatformWindowShowsTheCursorOfTheTopmostElementUnderThePointer) {
  Fixture f([] {
    return AnyElement(div()
                          .size_full()
                          .child(div()
                                     .size_full()
                                     .cursor(CursorStyle::IBeam)
                                     .child(div().w(px(50)).h(px(50)).cursor(CursorStyle::PointingHand))
                                     .child(div().w(px(50)).h(px(50))))
                          .child(div().id("overlay").absolute().inset(Edges<Length>::all(px(0))).w(px(20)).h(px(20))));
  });
  const TestWindowRecord& record = *f.cx.platform().windows().back();
  struct Case {
    Point at;
    CursorStyle expected;
  };
  for (auto [at, expected] : {Case{{30, 30}, CursorStyle::PointingHand}, Case{{150, 80}, CursorStyle::IBeam},
                              Case{{70, 30}, CursorStyle::IBeam},  // a child without a cursor of its own
                              Case{{10, 10}, CursorStyle::Arrow},  // an overlay above asks for none
                              Case{{30, 30}, CursorStyle::PointingHand}}) {
    // Moves alone redraw nothing here: the cursor follows the last frame's elements.
    f.cx.simulate_event(f.window, move_to(at));
    EXPECT_EQ(record.cursor, expected) << at.x << "," << at.y;
    EXPECT_EQ(f.renderer.cursor_style(), expected);
  }
}

}  // namespace
}  // namespace ui
