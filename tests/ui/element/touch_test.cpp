/*
 * Sends long press and drag events to a window holding one 50 by 50 element, and records both what
 * its handlers hear and who owns the gesture after each event. Delivery depends on the position
 * under the finger, whereas ownership is set by a handler's claim and lasts until the gesture
 * ends, even while the finger is elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/element/element_fixture.h"

namespace ui {
namespace {

using namespace element_test;

// The first point stays inside the element in every event, so `at` alone decides whether the
// handler is reached.
LongPressEvent long_press(GesturePhase phase, Point at) { return {{5, 5}, at, phase}; }

TEST(Touch, GesturesReachTheElementUnderTheFingerAndItsClaimLastsUntilTheGestureEnds) {
  const EntityId input{42};
  std::vector<std::string> seen;
  Fixture f([&] {
    return AnyElement(div().size_full().child(div()
                                                  .w(px(50))
                                                  .h(px(50))
                                                  .on_long_press([&](const LongPressEvent& e, Window& w, App&) {
                                                    seen.push_back("press " +
                                                                   std::to_string(static_cast<int>(e.phase)));
                                                    // Claims on the first phase only. The id belongs to
                                                    // no entity created in this test; it is just
                                                    // compared with what the window reports.
                                                    if (e.phase == GesturePhase::Began) w.claim_gesture(input);
                                                  })
                                                  .on_touch_drag([&](const TouchDragEvent& e, Window&, App&) {
                                                    seen.push_back("drag " + std::to_string(static_cast<int>(e.phase)));
                                                  })));
  });
  std::vector<std::optional<EntityId>> owners;
  for (const WindowEvent& e : std::vector<WindowEvent>{
           long_press(GesturePhase::Began, {10, 10}),   // claimed
           long_press(GesturePhase::Moved, {120, 10}),  // off the element: not delivered, still owned
           long_press(GesturePhase::Ended, {10, 10}),   // the owner is forgotten after it
           long_press(GesturePhase::Began, {120, 10}),  // nobody claims
           TouchDragEvent{GesturePhase::Began, {10, 10}, {20, 20}},
           TouchDragEvent{GesturePhase::Cancelled, {10, 10}, {20, 20}}}) {
    f.event(e);
    // Read after dispatch, so the Ended event already yields no owner.
    owners.push_back(f.window.gesture_owner());
  }
  // Began, Ended and Cancelled print as 0, 2 and 3. The move to x = 120 and the second long press
  // there leave no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"press 0", "press 2", "drag 0", "drag 3"}));
  EXPECT_EQ(owners, (std::vector<std::optional<EntityId>>{input, input, std::nullopt, std::nullopt, std::nullopt,
                                                          std::nullopt}));
}

}  // namespace
}  // namespace ui
