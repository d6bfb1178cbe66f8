/*
 * Pins down how far and how often a view scrolls while the pointer is beyond its edges. edge_step
 * is tested as a plain function; the rest drives an AutoScroll held by an entity, because its
 * callback runs against that owner. Fixture::set hands over a step or withdraws it, the test clock
 * is then advanced by hand, and the owner's recorded steps show which ticks fired.
 */
#include "base/auto_scroll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "ui/test_platform/test_app_context.h"

namespace base::auto_scroll {
namespace {

using namespace std::chrono_literals;

// An owner that records the steps it was asked to take.
struct Owner {
  AutoScroll auto_scroll;
  std::vector<float> steps;
  bool keep_going = true;
};

struct Fixture {
  ui::TestAppContext cx;
  std::optional<ui::Entity<Owner>> owner = cx.app().new_entity<Owner>([](ui::Context<Owner>&) { return Owner{}; });
  std::shared_ptr<int> calls = std::make_shared<int>(0);  // outlives the owner

  void set(std::optional<float> delta) {
    owner->update(cx.app(), [&](Owner& o, ui::Context<Owner>& c) {
      o.auto_scroll.set(delta, c, [calls = calls](Owner& self, float step, ui::Context<Owner>&) {
        ++*calls;
        self.steps.push_back(step);
        // The return value decides whether the loop goes on: false ends it after this step, which
        // is still recorded.
        return self.keep_going;
      });
    });
    cx.run_until_parked();
  }
  const Owner& read() const { return owner->read(const_cast<ui::TestAppContext&>(cx).app()); }
  void tick(int n = 1) { cx.advance_clock(n * TICK); }
};

// Just past a line the step starts at 12 and gains 52 over the next 96 px, so y 385, 1 px below
// 384, gives 12 + 52/96, and y 480 reaches 64. The sign is negative below the view and positive
// above it.
TEST(AutoScroll, EdgeStepGrowsFromTheZoneLineAndIsCapped) {
  // View from y 100 to 400: zone lines at 116 and 384.
  struct Case {
    float y;
    std::optional<float> step;
  };
  const Case cases[] = {
      {384, std::nullopt},
      {116, std::nullopt},
      {250, std::nullopt},  // on the lines or between them
      {385, -(12 + 52 / 96.0f)},
      {480, -64},
      {600, -64},  // below: later lines, capped 96 px past the line
      {115, 12 + 52 / 96.0f},
      {20, 64},
      {-500, 64},  // above: earlier lines
  };
  for (const Case& c : cases) {
    std::optional<float> step = edge_step(c.y, 100, 300);
    ASSERT_EQ(step.has_value(), c.step.has_value()) << c.y;
    if (step) {
      EXPECT_FLOAT_EQ(*step, *c.step) << c.y;
    }
  }
}

TEST(AutoScroll, StepsEverySixteenMillisecondsWithTheLatestStep) {
  Fixture f;
  f.set(-20.0f);
  f.cx.advance_clock(15ms);
  EXPECT_TRUE(f.read().steps.empty()) << "the first step comes one tick after the start";
  f.cx.advance_clock(1ms);
  EXPECT_EQ(f.read().steps, (std::vector<float>{-20}));

  f.set(-40.0f);  // the running task takes the new step; no second task
  // Two ticks must add exactly two entries; a second task beside the first would add more.
  f.tick(2);
  EXPECT_EQ(f.read().steps, (std::vector<float>{-20, -40, -40}));
  EXPECT_EQ(f.read().auto_scroll.delta(), -40.0f);
}

TEST(AutoScroll, WithdrawnStepStopsBeforeTheNextTickAndANewOneStartsAfresh) {
  Fixture f;
  f.set(12.0f);
  f.cx.advance_clock(10ms);
  f.set(std::nullopt);
  f.tick(3);
  EXPECT_TRUE(f.read().steps.empty());
  EXPECT_FALSE(f.read().auto_scroll.running());

  // The 10 ms spent before the withdrawal do not count: the new step waits a full 16 ms.
  f.set(30.0f);
  f.cx.advance_clock(15ms);
  EXPECT_TRUE(f.read().steps.empty());
  f.cx.advance_clock(1ms);
  EXPECT_EQ(f.read().steps, (std::vector<float>{30}));
}

TEST(AutoScroll, StopClearsEverythingAndTheCallbackMayEndTheLoop) {
  Fixture f;
  f.owner->update(f.cx.app(), [](Owner& o, ui::Context<Owner>&) { o.auto_scroll.pointer_position = ui::Point{1, 2}; });
  f.set(-12.0f);
  f.owner->update(f.cx.app(), [](Owner& o, ui::Context<Owner>&) { o.auto_scroll.stop(); });
  f.tick(2);
  EXPECT_TRUE(f.read().steps.empty());
  EXPECT_EQ(f.read().auto_scroll.delta(), std::nullopt);
  EXPECT_EQ(f.read().auto_scroll.pointer_position, std::nullopt);

  f.owner->update(f.cx.app(), [](Owner& o, ui::Context<Owner>&) { o.keep_going = false; });
  f.set(-12.0f);
  f.tick(3);
  EXPECT_EQ(f.read().steps.size(), 1u);
}

TEST(AutoScroll, ReleasedOwnerEndsTheLoopQuietly) {
  Fixture f;
  f.set(-12.0f);
  // Drops the fixture's handle to the owner; the shared counter is checked afterwards because the
  // steps vector goes with the owner.
  f.owner.reset();
  f.tick(3);
  EXPECT_EQ(*f.calls, 0);
}

}  // namespace
}  // namespace base::auto_scroll
