/*
 * Checks when the caret of an input is shown, by moving a test clock and reading the visible flag.
 * Caret wraps a BlinkCursor entity for the timing tests, which start, pause or stop it and then
 * sample it at even steps. The last two tests go through handle_blur on a whole input instead,
 * where losing focus stops the caret, settles a number field into its bounds and emits Blur.
 */
#include "base/input/state/blink_cursor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/input/dispatch/input_dispatch_focus.h"
#include "base/input/state/blink_cursor_input.h"
#include "tests/support/input_harness.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using namespace std::chrono_literals;
using base::input::blink_cursor::BlinkCursor;
using base::input::mask_pattern::MaskPattern;
using input_test::InputEvent;

struct Caret {
  ui::TestAppContext cx;
  ui::Entity<BlinkCursor> caret = cx.app().new_entity<BlinkCursor>([](BlinkCursor::Cx&) { return BlinkCursor{}; });

  template <class F>
  void update(F f) {
    caret.update(cx.app(), [&](BlinkCursor& c, BlinkCursor::Cx& bcx) { f(c, bcx); });
  }
  void start() {
    update([](BlinkCursor& c, BlinkCursor::Cx& bcx) { c.start(bcx); });
  }
  void pause() {
    update([](BlinkCursor& c, BlinkCursor::Cx& bcx) { c.pause(bcx); });
  }
  void stop() {
    update([](BlinkCursor& c, BlinkCursor::Cx& bcx) { c.stop(bcx); });
  }
  bool visible() { return caret.read(cx.app()).visible; }
  // Whether the caret shows at each step of `step` from now on.
  std::vector<bool> sample(std::chrono::milliseconds step, int count) {
    std::vector<bool> seen;
    for (int i = 0; i < count; ++i) {
      // The clock moves before the read, so the first sample is one step from now and not the
      // present state.
      cx.advance_clock(step);
      seen.push_back(visible());
    }
    return seen;
  }
};

TEST(BlinkCursor, BlinksInHalfSecondPhasesFromTheFirstStart) {
  Caret c;
  c.start();
  EXPECT_TRUE(c.visible()) << "shows at once";
  // Shown from 0 to 500 ms, hidden to 1000, shown to 1500: the samples fall at 250, 500, 750,
  // 1000, 1250 and 1500, and one that falls on a boundary already sees the new phase.
  EXPECT_EQ(c.sample(250ms, 6), (std::vector<bool>{true, false, false, true, true, false}));
}

TEST(BlinkCursor, StartingARunningCaretShowsItAndBeginsAFreshPhase) {
  struct Case {
    const char* name;
    std::chrono::milliseconds before;
    bool pause;
  };
  // The three starting points differ in what a restart has to undo: a phase half used, a hidden
  // caret, and a pause still in force.
  for (const Case& k :
       {Case{"while shown", 250ms, false}, Case{"while hidden", 750ms, false}, Case{"while paused", 500ms, true}}) {
    SCOPED_TRACE(k.name);
    Caret c;
    c.start();
    c.cx.advance_clock(k.before);
    if (k.pause) c.pause();
    c.start();
    EXPECT_TRUE(c.visible());
    EXPECT_FALSE(c.caret.read(c.cx.app()).paused);
    EXPECT_EQ(c.sample(250ms, 4), (std::vector<bool>{true, false, false, true})) << "500 ms phases from the restart";
  }
}

TEST(BlinkCursor, PausesKeepItSolidUntil300MsAfterTheLast) {
  Caret c;
  c.start();
  c.cx.advance_clock(500ms);
  ASSERT_FALSE(c.visible());
  for (int i = 0; i < 10; ++i) {
    c.pause();
    EXPECT_TRUE(c.visible());
    c.cx.advance_clock(100ms);
    EXPECT_TRUE(c.visible());
  }
  // 100 ms have passed since the last pause: 200 ms more, then dark, then 500 ms phases.
  EXPECT_EQ(c.sample(100ms, 7), (std::vector<bool>{true, false, false, false, false, false, true}));
}

TEST(BlinkCursor, StopHidesAndForgetsTimersAndPausesWhileStoppedDoNothing) {
  Caret c;
  c.pause();
  EXPECT_FALSE(c.visible());
  EXPECT_FALSE(c.caret.read(c.cx.app()).task.has_value()) << "no timer while stopped";

  c.start();
  c.stop();
  EXPECT_FALSE(c.visible());
  EXPECT_EQ(c.sample(500ms, 3), (std::vector<bool>{false, false, false})) << "the old timer is gone";
  c.start();
  EXPECT_TRUE(c.visible()) << "a fresh cycle";
  // Stopping puts the epoch back to 0, so the second start makes it 1 and not a higher count.
  EXPECT_EQ(c.caret.read(c.cx.app()).epoch, 1u);
}

TEST(BlinkCursor, BlurStopsTheCaretAndTellsTheOwner) {
  input_test::EditorHarness h;
  h.update([](auto& s, auto& cx) {
    // The caret must be running for the blur to have something to stop. Epoch 0 means it is
    // stopped, so it is started only then.
    if (s.blink_cursor.read(cx.app()).epoch == 0) base::input::state::start_blink_cursor(s, cx);
  });
  ASSERT_TRUE(h.state().blink_cursor.read(h.cx.app()).visible);
  h.update([&](auto& s, auto& cx) { base::input::state::handle_blur(s, h.window, cx); });
  EXPECT_FALSE(h.state().blink_cursor.read(h.cx.app()).visible);
  EXPECT_EQ(h.state().blink_cursor.read(h.cx.app()).epoch, 0u);
  EXPECT_EQ(h.count(InputEvent::Blur{}), 1u);
}

TEST(BlinkCursor, BlurSettlesANumberFieldIntoItsBounds) {
  struct Case {
    const char* name;
    std::optional<double> min;
    std::optional<double> max;
    std::string value;
    bool refuse;
    std::string expected;
  };
  const Case cases[] = {
      {"below the minimum", 1, std::nullopt, "0", false, "1"},
      {"a plus sign below the minimum", 10, std::nullopt, "+5", false, "10"},
      {"a plus sign above the maximum", std::nullopt, 10, "+12", false, "10"},
      {"above the maximum", std::nullopt, 10, "12.5", false, "10"},
      {"a fractional bound", std::nullopt, 2.5, "3", false, "2.5"},
      {"inside the bounds", 1, 10, "5", false, "5"},
      {"not a number", 1, std::nullopt, "", false, ""},
      {"refused by the owner", 1, std::nullopt, "0", true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input_test::FieldHarness h;
    h.update([&](auto& s, auto&) {
      s.mask = MaskPattern(MaskPattern::Number{});
      s.number_step.min = c.min;
      s.number_step.max = c.max;
    });
    h.update([&](auto& s, auto& cx) { s.set_value(c.value, h.window, cx); });
    // Installed only after the value is set, so that it meets the rewrite blur attempts and not
    // the setup. The field then keeps 0 although the minimum is 1.
    if (c.refuse) h.update([](auto& s, auto&) { s.validator = [](std::string_view) { return false; }; });
    // Leaves only the events of the blur itself to be counted below.
    h.events.clear();
    h.update([&](auto& s, auto& cx) { base::input::state::handle_blur(s, h.window, cx); });
    EXPECT_EQ(h.text(), c.expected);
    EXPECT_EQ(h.count(InputEvent::Blur{}), 1u);
  }
}

}  // namespace
