/*
 * Checks animation timing at two levels: direct calls that turn elapsed time into eased progress
 * and a running flag, then a fixture whose element is faded in as the test moves the clock by
 * hand. The second level depends on the order advance, draw, read, since the opacity comes from
 * the last painted scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/ui/element/element_fixture.h"
#include "ui/element/animation.h"

namespace ui {
namespace {

using namespace element_test;
using std::chrono::milliseconds;

TEST(Animation, ProgressFollowsTheEasingAndWrapsWhenRepeating) {
  struct Case {
    Animation animation;
    int elapsed_ms;
    float value;
    bool running;
  };
  const Animation linear_300{milliseconds(300)};
  // The easing bends the middle of the run: a quarter of the time gives 0.125 (2 · 0.25²), and
  // three quarters give the mirrored 0.875.
  const Animation eased_100{milliseconds(100), false, ease_in_out};
  // Repeats, so it is still running past its duration: 1125 ms is 225 ms into the second round,
  // and 225 / 900 = 0.25.
  const Animation spinner{milliseconds(900), true};
  for (const auto& [animation, elapsed_ms, value, running] :
       std::vector<Case>{{linear_300, 0, 0, true},
                         {linear_300, 150, 0.5f, true},
                         {linear_300, 300, 1, false},
                         {linear_300, 5000, 1, false},
                         {eased_100, 25, 0.125f, true},
                         {eased_100, 50, 0.5f, true},
                         {eased_100, 75, 0.875f, true},
                         {spinner, 450, 0.5f, true},
                         {spinner, 1125, 0.25f, true},
                         {Animation{Duration::zero()}, 0, 1, false}}) {
    AnimationProgress progress = animation_progress(animation, milliseconds(elapsed_ms));
    EXPECT_NEAR(progress.value, value, 1e-5) << elapsed_ms;
    EXPECT_EQ(progress.running, running) << elapsed_ms;
  }
}

TEST(Animation, AnElementFadesInFrameByFrameAndStartsAgainUnderANewKey) {
  std::string key = "closed";
  Fixture f([&] {
    return AnyElement(with_animation(ElementId("fade", key == "open" ? 1 : 0), div().w(px(10)).h(px(10)).bg(RED),
                                     Animation{milliseconds(300)},
                                     [](Div d, float t) { return std::move(d).opacity(t); }));
  });
  auto opacity = [&] { return f.renderer.scene().entries().at(0).opacity; };
  EXPECT_EQ(opacity(), 0);
  EXPECT_TRUE(f.window.needs_frame());  // it runs: the next frame is asked for at once
  f.cx.advance_clock(milliseconds(150));
  EXPECT_TRUE(f.renderer.draw_if_needed());
  EXPECT_FLOAT_EQ(opacity(), 0.5f);
  // 150 + 200 = 350 ms overshoots the 300 ms, so the value is held at 1 instead of running past
  // it.
  f.cx.advance_clock(milliseconds(200));
  EXPECT_TRUE(f.renderer.draw_if_needed());
  EXPECT_FLOAT_EQ(opacity(), 1);
  EXPECT_FALSE(f.renderer.draw_if_needed());  // done: no more frames

  key = "open";
  f.renderer.draw();
  EXPECT_EQ(opacity(), 0);
}

}  // namespace
}  // namespace ui
