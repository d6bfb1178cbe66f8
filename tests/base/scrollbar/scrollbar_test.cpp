/*
 * Drives a scrollbar through simulated mouse, touch and clock input and checks what it paints and
 * what it writes to its target. The fixture puts the bar in a window over a fake target; an event
 * goes through the window, a frame is drawn if one is due, and the test then reads the target's
 * offset and the painted thumb. With the default content of 400 in a viewport of 100, the thumb
 * takes 48 px of the track, 40 of them drawn, travels 52 px and stands for 300 px of scrolling.
 */
#include "base/scrollbar/scrollbar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ui/element/div.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace base::scrollbar {
namespace {

using namespace std::chrono_literals;

// A 200 × 100 viewport over content of a given size; counts the drag hooks.
struct FakeTarget : ScrollbarHandle {
  ui::Size content{200, 400};
  ui::Point at;
  int drags_started = 0;
  int drags_ended = 0;

  ui::Bounds viewport_bounds() const override { return {{0, 0}, {200, 100}}; }
  ui::Point offset() const override { return at; }
  // Stores the value unclamped, so a test sees exactly what the scrollbar asked for.
  void set_offset(ui::Point p) override { at = p; }
  ui::Size content_size() const override { return content; }
  void start_drag() override { ++drags_started; }
  void end_drag() override { ++drags_ended; }
};

// A view that hands rendering to a function, so the fixture decides what is built.
struct Root {
  std::function<ui::AnyElement()> build;
  ui::AnyElement render(ui::Window&, ui::Context<Root>&) { return build(); }
};

// The root's builder captures this, so a fixture must stay where it was constructed. Member order
// matters too: the window comes from the context above it, and the root and renderer use the
// members declared before them.
struct Fixture {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({200, 100}); });
  std::shared_ptr<FakeTarget> target = std::make_shared<FakeTarget>();
  std::optional<ScrollbarShow> mode;
  ScrollbarAxes axes = ScrollbarAxes::Vertical;
  ui::Entity<Root> root;
  ui::WindowRenderer renderer;

  explicit Fixture(std::optional<ScrollbarShow> show)
      : mode(show),
        root(cx.app().new_entity<Root>([this](ui::Context<Root>&) {
          return Root{[this] {
            // Made anew on each build from the fixture's current fields, so a test can change the
            // axes and see it in the next frame.
            Scrollbar bar = Scrollbar(target).axes(axes);
            if (mode) bar = std::move(bar).show(*mode);
            return ui::AnyElement(ui::div().size_full().child(std::move(bar)));
          }};
        })),
        renderer(ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(), root)) {
    renderer.draw();
  }

  // Returns whether the event was consumed. Drawing straight after lets the next check, or the
  // next event, see the result of this one.
  bool event(const ui::WindowEvent& e) {
    const bool stopped = cx.simulate_event(window, e);
    renderer.draw_if_needed();
    return stopped;
  }
  void scroll_to(ui::Point p) {
    target->at = p;
    // Writing the target's field tells nobody, so the window has to be marked for redrawing by
    // hand.
    window.invalidate();
    renderer.draw();
  }
  // The thumb: the last quad painted.
  std::optional<ui::Quad> thumb() const {
    std::optional<ui::Quad> last;
    for (const auto& entry : renderer.scene().entries()) {
      if (auto q = std::get_if<ui::Quad>(&entry.primitive)) last = *q;
    }
    return last;
  }
  // A hidden bar still paints its thumb with alpha 0, so visibility is read from here and not from
  // whether a thumb exists. Needs a painted thumb.
  float thumb_alpha() const { return std::get<ui::Hsla>(thumb()->background->fill).a; }
};

ui::MouseDownEvent press(ui::Point p) { return {ui::MouseButton::Left, p, {}, 1}; }
ui::MouseUpEvent release(ui::Point p) { return {ui::MouseButton::Left, p, {}, 1}; }
ui::MouseMoveEvent drag(ui::Point p) { return {p, ui::MouseButton::Left, {}}; }

TEST(Scrollbar, ShowsWhileScrollingAndHidesOnTheFirstFrameAfterTwoSeconds) {
  Fixture f(std::nullopt);
  ASSERT_TRUE(f.thumb().has_value());
  EXPECT_EQ(f.thumb_alpha(), 0) << "no activity yet";

  f.scroll_to({0, -150});
  EXPECT_FLOAT_EQ(f.thumb_alpha(), 0.35f);
  // Viewport 100 over 400: a 48 px thumb (40 drawn) with 52 px of travel, half way down.
  EXPECT_EQ(f.thumb()->bounds, (ui::Bounds{{190, 30}, {6, 40}}));

  // One millisecond short of the two seconds the bar must still show; the next step lands exactly
  // on the limit.
  f.cx.advance_clock(1999ms);
  f.renderer.draw_if_needed();
  EXPECT_FLOAT_EQ(f.thumb_alpha(), 0.35f);
  f.cx.advance_clock(1ms);
  EXPECT_TRUE(f.renderer.draw_if_needed()) << "the hide timer asks for the frame";
  EXPECT_EQ(f.thumb_alpha(), 0);
}

TEST(Scrollbar, HiddenBarIgnoresPressesAndHoverDoesNotShowIt) {
  Fixture f(ScrollbarShow::Scrolling);
  // This point lies on the thumb, which spans y 4 to 44 at offset 0, so only the hidden state
  // explains why nothing reacts.
  EXPECT_FALSE(f.event(ui::MouseMoveEvent{{195, 10}, std::nullopt, {}}));
  EXPECT_EQ(f.thumb_alpha(), 0);
  EXPECT_FALSE(f.event(press({195, 10}))) << "the press goes on to what lies below";
  EXPECT_EQ(f.target->drags_started, 0);
}

TEST(Scrollbar, AlwaysShownFromTheFirstFrameWithTheHoveredThumbThicker) {
  Fixture f(ScrollbarShow::Always);
  EXPECT_FLOAT_EQ(f.thumb_alpha(), 0.35f);
  EXPECT_EQ(f.thumb()->bounds.size.width, 6);
  f.event(ui::MouseMoveEvent{{195, 10}, std::nullopt, {}});
  EXPECT_FLOAT_EQ(f.thumb_alpha(), 0.55f);
  EXPECT_EQ(f.thumb()->bounds.size.width, 8);
  // The pointer leaving the window from the thumb: it is thin again.
  f.event(ui::MouseExitEvent{});
  EXPECT_FLOAT_EQ(f.thumb_alpha(), 0.35f);
  EXPECT_EQ(f.thumb()->bounds.size.width, 6);
}

TEST(Scrollbar, ThumbDragFollowsThePointerClampsAndEndsOnAnyRelease) {
  Fixture f(ScrollbarShow::Always);
  EXPECT_TRUE(f.event(press({195, 10}))) << "a press on the thumb is consumed";  // 6 px into the thumb
  EXPECT_EQ(f.target->drags_started, 1);
  EXPECT_EQ(f.target->at, (ui::Point{0, 0}));

  f.event(drag({195, 36}));
  // The grip of 6 px is kept: 36 - 6 - 4 = 26 px of the 52 px travel, half of the 300 px scroll
  // range.
  EXPECT_FLOAT_EQ(f.target->at.y, -150);
  f.event(drag({195, 500}));
  EXPECT_FLOAT_EQ(f.target->at.y, -300);
  f.event(drag({195, -80}));
  EXPECT_FLOAT_EQ(f.target->at.y + 0.0f, 0);

  // The last drag left the offset at 0, so the -150 below can come only from the release itself.
  f.event(release({20, 36}));  // outside the scrollbar
  EXPECT_FLOAT_EQ(f.target->at.y, -150) << "the release applies the final position";
  EXPECT_EQ(f.target->drags_ended, 1);
  f.event(drag({195, 80}));
  EXPECT_FLOAT_EQ(f.target->at.y, -150) << "the drag is over";
}

TEST(Scrollbar, TrackClickPutsTheThumbCentreUnderThePointer) {
  Fixture f(ScrollbarShow::Always);
  struct Case {
    float from;
    float pointer_y;
    float expected;
  };
  // Thumb 40 px drawn (inset 4), travel 52, maximum scroll 300.
  const Case cases[] = {{0, 80, -300}, {-300, 50, -150}, {-150, 2, 0}};
  for (const Case& c : cases) {
    f.scroll_to({0, c.from});
    EXPECT_TRUE(f.event(press({195, c.pointer_y})));
    EXPECT_FLOAT_EQ(f.target->at.y + 0.0f, c.expected) << "from " << c.from << " at " << c.pointer_y;
    f.event(release({195, c.pointer_y}));
  }
  EXPECT_EQ(f.target->drags_started, 0);
}

TEST(Scrollbar, NoBarWhenTheContentFits) {
  Fixture f(ScrollbarShow::Always);
  f.target->content = {200, 100};
  f.window.invalidate();
  f.renderer.draw();
  EXPECT_FALSE(f.thumb().has_value());
  EXPECT_FALSE(f.event(press({195, 10})));
}

TEST(Scrollbar, HorizontalDragLeavesTheVerticalOffset) {
  Fixture f(ScrollbarShow::Always);
  f.axes = ScrollbarAxes::Horizontal;
  f.target->content = {400, 400};
  f.scroll_to({0, -37});
  // Track along the bottom: thumb 100 (92 drawn) at x 4..96, travel 100, maximum scroll 200.
  EXPECT_TRUE(f.event(press({10, 95})));
  // 50 px right is half of the 100 px travel, hence half of the maximum scroll of 200.
  f.event(drag({60, 95}));
  f.event(release({60, 95}));
  EXPECT_FLOAT_EQ(f.target->at.x, -100);
  EXPECT_FLOAT_EQ(f.target->at.y, -37);
}

ui::TouchDragEvent touch(ui::GesturePhase phase, ui::Point start, ui::Point at) { return {phase, start, at}; }

TEST(Scrollbar, TouchDragMovesTheThumbAndEndsOrCancels) {
  using ui::GesturePhase;
  struct Case {
    const char* what;
    GesturePhase last;
    float final_y;  // the offset after the last phase
  };
  // Thumb at y 4..44 of a 100 px track: travel 52, maximum scroll 300; 26 px down is half way.
  const Case cases[] = {{"ended", GesturePhase::Ended, -300}, {"cancelled", GesturePhase::Cancelled, -150}};
  for (const Case& c : cases) {
    Fixture f(ScrollbarShow::Always);
    EXPECT_TRUE(f.event(touch(GesturePhase::Began, {195, 10}, {195, 10}))) << c.what;
    EXPECT_EQ(f.target->drags_started, 1) << c.what;
    EXPECT_TRUE(f.window.gesture_owner().has_value()) << "the thumb claims the gesture";
    EXPECT_TRUE(f.event(touch(GesturePhase::Moved, {195, 10}, {195, 36})));
    EXPECT_FLOAT_EQ(f.target->at.y, -150) << c.what;
    // The finger is now 80 px below its start. Ending applies that, clamped to the full 300, while
    // cancelling leaves the offset of the last move.
    f.event(touch(c.last, {195, 10}, {195, 90}));
    EXPECT_FLOAT_EQ(f.target->at.y, c.final_y) << c.what;
    EXPECT_EQ(f.target->drags_ended, 1) << c.what;
    EXPECT_FALSE(f.event(touch(GesturePhase::Moved, {195, 10}, {195, 60}))) << c.what << ": the drag is over";
  }
}

TEST(Scrollbar, TouchOutsideTheThumbOrOnAHiddenBarStartsNothing) {
  Fixture shown(ScrollbarShow::Always);
  // y 80 is on the track below the thumb. A mouse press there would move the thumb, but a touch is
  // not taken.
  EXPECT_FALSE(shown.event(touch(ui::GesturePhase::Began, {195, 80}, {195, 80})));
  EXPECT_FALSE(shown.window.gesture_owner().has_value());
  Fixture hidden(ScrollbarShow::Scrolling);
  EXPECT_FALSE(hidden.event(touch(ui::GesturePhase::Began, {195, 10}, {195, 10})));
  EXPECT_EQ(hidden.target->drags_started, 0);
}

}  // namespace
}  // namespace base::scrollbar
