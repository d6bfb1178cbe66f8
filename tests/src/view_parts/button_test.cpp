/*
 * Draws the button as primary or secondary, enabled or disabled, and checks its text color,
 * opacity, clicks and height.
 */
#include "src/view_parts/button.h"

#include <gtest/gtest.h>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"

namespace view_parts {
namespace {

using test_themes::LIGHT;

float opacity_of_text(const harness::Harness& h, std::string_view s) { return h.find_text(s)->opacity; }

TEST(Button, FormsAndEnabledStates) {
  struct Case {
    bool primary, enabled;
    ui::Hsla text;
    float resting, hovered;
  } cases[] = {
      {true, true, LIGHT.surface, 1, 0.85f},
      {false, true, LIGHT.text, 1, 0.85f},
      {true, false, LIGHT.surface, 0.4f, 0.4f},  // a disabled button keeps its look under the pointer
      {false, false, LIGHT.text, 0.4f, 0.4f},
  };
  for (const auto& c : cases) {
    // Declared before the harness, whose draw callback and click handler refer to it.
    int clicks = 0;
    harness::Harness h([&] {
      return ui::AnyElement(ui::div()
                                .items(ui::AlignItems::Start)
                                .p(ui::px(10))
                                .child(button("b", "Got it", c.primary, c.enabled, LIGHT)
                                           .on_click([&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; })));
    });
    // Takes the pointer off the button, so the opacity read next is the resting one; the click
    // further down leaves the pointer on it for the hovered one.
    h.move({600, 400});
    EXPECT_EQ(h.find_text("Got it")->color, c.text);
    EXPECT_FLOAT_EQ(opacity_of_text(h, "Got it"), c.resting);
    h.click_center({"b"});
    EXPECT_FLOAT_EQ(opacity_of_text(h, "Got it"), c.hovered);
    EXPECT_EQ(clicks, 1);  // disabled changes only the look
    // 16 × 1.25 + 16 gives 36 px for the primary form; the secondary one has 38, with 1 px of
    // border at the top and at the bottom.
    auto b = h.bounds({"b"});
    // One line plus 0.5 rem above and below, and the secondary form's border.
    EXPECT_FLOAT_EQ(b->size.height, 16 * 1.25f + 16 + (c.primary ? 0 : 2));
  }
}

}  // namespace
}  // namespace view_parts
