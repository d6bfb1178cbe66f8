/*
 * Builds the titlebar and its buttons inside a harness and checks sizes, colours, opacity,
 * tooltips and which handler a click reaches. The harness takes a lambda that returns the element
 * tree, and the lambda captures the test's locals by reference. A test therefore changes its state
 * first, redraws, and only then reads the drawn text or icons. Animations and the tooltip delay
 * follow the clock of the harness, which the tests advance by hand.
 */
#include "src/window/titlebar.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/platform.h"

namespace window {
namespace {

using test_themes::LIGHT;

TEST(TitlebarButton, FixedSizeCircleThatKeepsItsPressFromTheTitlebar) {
  int titlebar_presses = 0, clicks = 0;
  harness::Harness h([&] {
    return ui::AnyElement(
        ui::div()
            .id("titlebar")
            .w(ui::percent(100))
            .h(ui::px(40))
            .on_mouse_down(ui::MouseButton::Left,
                           [&](const ui::MouseDownEvent&, ui::Window&, ui::App&) { ++titlebar_presses; })
            .child(titlebar_button("preview-toggle", "icons/play.svg", "Preview", "Ctrl+Shift+P", true, LIGHT)
                       .on_click([&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; })));
  });
  EXPECT_EQ(h.bounds({"titlebar", "preview-toggle"})->size, (ui::Size{28, 28}));
  // The click lands on a child of the titlebar, whose own mouse-down listener would count it too
  // if the button let the press through.
  h.click_center({"titlebar", "preview-toggle"});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(titlebar_presses, 0);
  // x = 300 is far right of the 28 px button while y = 20 is inside the 40 px bar, so this press
  // belongs to the titlebar and proves that its listener works.
  h.click({300, 20});
  EXPECT_EQ(titlebar_presses, 1);
}

TEST(TitlebarButton, IconIsAccentWhileActiveAndKeepsItsSizeAtAnyZoom) {
  for (bool active : {true, false}) {
    harness::Harness h([&] {
      return ui::AnyElement(ui::div().child(titlebar_button("writing-mode", "icons/spell-check.svg",
                                                            "Hide editing marks", "Ctrl+Shift+W", active, LIGHT)));
    });
    auto icons = h.icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].color, active ? LIGHT.accent : LIGHT.muted);
    EXPECT_EQ(icons[0].bounds.size, (ui::Size{15, 15}));
    auto b = h.bounds({"writing-mode"});
    // The margin on each side is (28 − 15) / 2 = 6.5 px.
    EXPECT_EQ(icons[0].bounds.origin, (ui::Point{b->origin.x + 6.5f, b->origin.y + 6.5f}));  // centred
  }
}

TEST(Titlebar, ChromeFadesWithTheHoverAndButtonsLightWithTheirState) {
  // The state and the counters are declared before the harness because its lambda and the handlers
  // hold references to them.
  TitlebarState state;
  std::vector<bool> hovers;
  int presses = 0, previews = 0;
  harness::Harness h([&] {
    TitlebarHandlers handlers;
    handlers.hover = [&](bool now, ui::Window&, ui::App&) { hovers.push_back(now); };
    handlers.press = [&](const ui::MouseDownEvent&, ui::Window&, ui::App&) { ++presses; };
    handlers.preview = [&](ui::Window&, ui::App&) { ++previews; };
    return ui::AnyElement(ui::div().flex_col().size_full().child(titlebar(state, LIGHT, 2, handlers)));
  });
  auto bar = h.bounds({"titlebar"});
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->size.height, 40);  // fixed at every zoom; its text scales
  EXPECT_EQ(h.find_text("Untitled")->font_size, 26);
  // Opening with the pointer elsewhere plays one 300 ms fade-out.
  EXPECT_FLOAT_EQ(h.find_text("Untitled")->opacity, 1);
  // Opacity is worked out when a frame is drawn, so each step of the clock needs a redraw before
  // the text is read.
  h.cx().advance_clock(std::chrono::milliseconds(300));
  h.redraw();
  EXPECT_FLOAT_EQ(h.find_text("Untitled")->opacity, 0);

  h.move({100, 20});
  EXPECT_EQ(hovers, std::vector<bool>{true});
  // The hover handler only records the change; the owner of the state has to set the flag itself,
  // as the test does here.
  state.hovered = true;
  // This frame lets the titlebar see the hover and begin the fade before time moves on, so the
  // next 75 ms count towards it.
  h.redraw();
  h.cx().advance_clock(std::chrono::milliseconds(75));
  h.redraw();
  EXPECT_FLOAT_EQ(h.find_text("Untitled")->opacity, 0.5f);  // halfway through the 150 ms fade-in
  h.cx().advance_clock(std::chrono::milliseconds(75));
  h.redraw();
  EXPECT_FLOAT_EQ(h.find_text("Untitled")->opacity, 1);

  // Marks shown: the writing-mode button is lit; the preview button is not until the preview opens.
  auto icons = h.icons();
  // An assertion that stops the test, since the lines below index three icons.
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0].color, LIGHT.muted);   // edit-text
  EXPECT_EQ(icons[1].color, LIGHT.accent);  // writing-mode
  EXPECT_EQ(icons[2].color, LIGHT.muted);   // preview-toggle
  // The two flags light their buttons in opposite senses: writing_mode set turns its icon muted,
  // preview_open set turns its icon accent.
  state.writing_mode = state.preview_open = true;
  h.redraw();
  icons = h.icons();
  EXPECT_EQ(icons[1].color, LIGHT.muted);
  EXPECT_EQ(icons[2].color, LIGHT.accent);

  h.click_center({"titlebar", "preview-toggle"});
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(presses, 0);  // the button keeps its press from the titlebar
  h.click({100, 20});
  EXPECT_EQ(presses, 1);
}

TEST(TitlebarButton, TooltipReadsLabelTwoSpacesShortcut) {
  harness::Harness h([&] {
    return ui::AnyElement(
        ui::div()
            .items(ui::AlignItems::Start)
            .p(ui::px(20))
            .child(titlebar_button("preview-toggle", "icons/play.svg", "Preview", "Ctrl+Shift+P", false, LIGHT)));
  });
  EXPECT_FALSE(h.find_text("Preview"));
  // The 20 px padding plus half of the 28 px button gives 34, the button's centre on both axes.
  h.move({34, 34});
  h.cx().advance_clock(std::chrono::milliseconds(500));
  h.redraw();
  auto tip = h.find_text("Preview  Ctrl+Shift+P");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->font_size, 12);
  EXPECT_EQ(tip->color, LIGHT.text);
  EXPECT_EQ(TitlebarTooltip::text_for("Edit text", "Ctrl+Shift+E"), "Edit text  Ctrl+Shift+E");
}

}  // namespace
}  // namespace window
