#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/element/element_fixture.h"
#include "tests/ui/test_actions.h"
#include "ui/element/anchored.h"

namespace ui {
namespace {

using namespace element_test;

TEST(Anchored, FitInsideMovesABoxAsLittleAsNeededToKeepItsMargin) {
  struct Case {
    Point anchor;
    Size size;
    Point expected;
  };
  const Size window{200, 100};
  for (const auto& [anchor, size, expected] :
       std::vector<Case>{{{50, 30}, {40, 20}, {50, 30}},      // fits where it is
                         {{180, 90}, {40, 20}, {148, 68}},    // pushed back from the right and bottom edges
                         {{-5, 2}, {40, 20}, {12, 12}},       // and from the left and top
                         {{50, 30}, {300, 20}, {12, 30}}}) {  // wider than the room: at the near margin
    EXPECT_EQ(fit_inside(anchor, size, window, 12), expected);
  }
}

TEST(Anchored, ABoxBesideABandGoesWhereItFitsAndStaysInsideTheWindow) {
  struct Case {
    const char* name;
    Pixels above, below, height;  // the band's top and bottom, the box's height
    Pixels top;                   // where the box goes
    Pixels room;                  // the roomier side's height
  };
  // A window 300 high with a margin of 12: the room below a band ending at 100 is 188, above one starting at 80, 68.
  for (const Case& c :
       std::vector<Case>{{"fits below", 80, 100, 150, 100, 188},
                         {"fits only above", 200, 220, 150, 50, 188},
                         {"fits on neither: the roomier side, inside the window", 80, 100, 250, 38, 188},
                         {"the same, more room above", 200, 220, 250, 12, 188},
                         {"taller than the window: at its top margin", 80, 100, 400, 12, 188},
                         {"the band above the window: below the top margin", -50, -20, 100, 12, 276}}) {
    EXPECT_EQ(clear_of_band(c.above, c.below, c.height, 300, 12), c.top) << c.name;
    EXPECT_EQ(room_beside_band(c.above, c.below, 300, 12), c.room) << c.name;
  }
}

TEST(Anchored, OverlayIsDrawnAboveLaterSiblingsTakesThePointerAndPassesKeysToItsAnchor) {
  int under_presses = 0, menu_presses = 0;
  std::vector<std::string> handled;
  FocusHandle focus = FocusHandle(FocusId{999});
  Fixture f([&] {
    return AnyElement(
        div()
            .size_full()
            .key_context("Editing")
            .on_action<ui_test::MoveUp>([&](auto&, Window&, App&) { handled.push_back("root"); })
            .child(div().w(px(10)).h(px(10)).child(anchored().position({180, 90}).snap_to_window_with_margin(12).child(
                div().id("menu").w(px(40)).h(px(20)).bg(BLUE).track_focus(focus).on_mouse_down(
                    MouseButton::Left, [&](auto&, Window&, App&) { ++menu_presses; }))))
            .child(div()
                       .id("under")
                       .absolute()
                       .inset(Edges<Length>::all(px(0)))
                       .size_full()
                       .bg(RED)
                       .on_mouse_down(MouseButton::Left, [&](auto&, Window&, App&) { ++under_presses; })));
  });
  EXPECT_EQ(f.renderer.bounds_of({"menu"}), (Bounds{{148, 68}, {40, 20}}));
  auto quads = f.quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads.back().background, Background(BLUE));  // painted last, over the full-window box

  f.event(MouseDownEvent{MouseButton::Left, {150, 70}, {}, 1});
  f.event(MouseDownEvent{MouseButton::Left, {100, 50}, {}, 1});
  EXPECT_EQ(menu_presses, 1);
  EXPECT_EQ(under_presses, 1);

  f.cx.app().bind_keys({KeyBinding("up", ui_test::MoveUp{}, "Editing")});
  f.window.focus(focus);
  f.cx.simulate_keystrokes(f.window, "up");
  EXPECT_EQ(handled, (std::vector<std::string>{"root"}));
}

}  // namespace
}  // namespace ui
