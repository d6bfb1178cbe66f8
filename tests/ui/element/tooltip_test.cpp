/*
 * Drives pointer events and a fake clock to check when a tooltip appears, where it is placed and
 * what puts it away. Moving onto an element starts a wait; once the delay has passed, the tooltip
 * closure builds a view, and the next draw places it. Tests find the tip by its element id, so an
 * empty result from the bounds lookup means that none is shown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/ui/element/element_fixture.h"
#include "ui/element/tooltip.h"

namespace ui {
namespace {

using namespace element_test;
using std::chrono::milliseconds;

struct TipView {
  std::string label;
  AnyElement render(Window&, Context<TipView>&) { return AnyElement(div().id("tip").child(text(label))); }
};

TEST(Tooltip, ShowsANewViewBelowTheRestingPointerAfterTheDelayAndHidesOnLeaveOrPress) {
  int built = 0;
  Fixture f([&] {
    return AnyElement(div().size_full().child(div().id("button").w(px(30)).h(px(30)).tooltip([&](Window&, App& app) {
      ++built;
      return AnyView(app.new_entity<TipView>([](Context<TipView>&) { return TipView{"Preview"}; }));
    })));
  });
  auto tip = [&] { return f.renderer.bounds_of({"tip"}); };
  // The order matters: time has to pass before the waiting task is due, the task has to run before
  // the window needs redrawing, and the bounds come from the drawn frame.
  auto settle = [&](int ms) {
    f.cx.advance_clock(milliseconds(ms));
    f.cx.run_until_parked();
    f.renderer.draw_if_needed();
  };
  f.event(move_to({25, 20}));
  settle(400);
  EXPECT_FALSE(tip());
  // Brings the wait to 400 + 100 = 500 ms, the point at which the tip is due.
  settle(100);
  ASSERT_TRUE(tip());
  // 20 px below where the pointer rested.
  EXPECT_EQ(tip()->origin, (Point{25, 40}));
  EXPECT_EQ(built, 1);

  f.event(move_to({150, 80}));  // leaves the button
  EXPECT_FALSE(tip());
  f.event(move_to({20, 20}));
  settle(500);
  EXPECT_TRUE(tip());
  EXPECT_EQ(built, 2);  // a fresh view each time it is shown

  f.event(MouseDownEvent{MouseButton::Left, {20, 20}, {}, 1});
  EXPECT_FALSE(tip());

  // The pointer leaving the window puts a shown tip away, and one still waiting never shows.
  f.event(move_to({22, 20}));
  settle(500);
  ASSERT_TRUE(tip());
  f.event(MouseExitEvent{});
  EXPECT_FALSE(tip());
  f.event(move_to({20, 20}));
  settle(300);
  f.event(MouseExitEvent{});
  // Together with the earlier 300 ms this goes well past the delay, so a wait that had survived
  // the exit would show its tip here.
  settle(500);
  EXPECT_FALSE(tip());
}

TEST(Tooltip, StaysInsideTheWindowNearItsEdges) {
  Fixture f([&] {
    return AnyElement(div().size_full().child(div()
                                                  .id("corner")
                                                  .absolute()
                                                  .inset({px(70), px(0), px(0), px(170)})
                                                  .w(px(30))
                                                  .h(px(30))
                                                  .tooltip([](Window&, App& app) {
                                                    return AnyView(app.new_entity<TipView>(
                                                        [](Context<TipView>&) { return TipView{"Preview"}; }));
                                                  })));
  });
  f.event(move_to({190, 90}));
  f.cx.advance_clock(TOOLTIP_DELAY);
  f.cx.run_until_parked();
  f.renderer.draw_if_needed();
  // 20 px below the pointer would be y = 110, outside the 200 by 100 window. The 70 by 20 tip is
  // therefore moved back to leave 8 px at the right and bottom edges, which puts it at (122, 72).
  EXPECT_EQ(f.renderer.bounds_of({"tip"}), (Bounds{{200 - 8 - 70, 100 - 8 - 20}, {70, 20}}));
}

}  // namespace
}  // namespace ui
