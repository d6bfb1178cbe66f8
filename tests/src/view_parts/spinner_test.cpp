/*
 * Checks the spinner's size, color and rotation under a clock that the test moves by hand.
 */
#include "src/view_parts/spinner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numbers>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"

namespace view_parts {
namespace {

using test_themes::LIGHT;

TEST(Spinner, ScalesWithZoomAndTurnsOnceEvery900Milliseconds) {
  for (float zoom : {1.0f, 2.0f}) {
    harness::Harness h([&] { return ui::AnyElement(ui::div().child(spinner("review-status", 12, LIGHT, zoom))); });
    EXPECT_EQ(h.bounds({"review-status"})->size, (ui::Size{12 * zoom, 12 * zoom}));
    ASSERT_EQ(h.icons().size(), 1u);
    EXPECT_EQ(h.icons()[0].color, LIGHT.muted);
    EXPECT_FLOAT_EQ(h.icons()[0].rotation, 0);
    // A quarter of 900 ms is a quarter turn, π / 2. The rotation is read from the last frame,
    // hence the redraw. At 1125 ms it is π / 2 again, not 5π / 2.
    h.cx().advance_clock(std::chrono::milliseconds(225));
    h.redraw();
    EXPECT_NEAR(h.icons()[0].rotation, std::numbers::pi_v<float> / 2, 1e-3);
    h.cx().advance_clock(std::chrono::milliseconds(900));
    h.redraw();
    EXPECT_NEAR(h.icons()[0].rotation, std::numbers::pi_v<float> / 2, 1e-3);  // a whole turn later
  }
}

}  // namespace
}  // namespace view_parts
