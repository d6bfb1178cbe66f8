/*
 * Tests the reduced-motion flag, the touch record and the switch in a test app whose clock,
 * platform and input events are driven by hand. For the switch, a root view draws it inside a
 * panel and stores what its listeners receive; a fixture sends presses to the window and reads the
 * root's state back. A frame must be drawn before the first click, since the events are matched
 * against what was drawn.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "base/widgets/global_state.h"
#include "base/widgets/reduce_motion.h"
#include "base/widgets/switch.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace base {
namespace {

using namespace std::chrono_literals;

// The system preference may turn the flag on, but a value the owner has set is kept. In the second
// row the first apply turns the flag on, the owner turns it off, and the second apply leaves it
// off although the preference still says on. In the third row the preference is off and the
// owner's earlier "on" survives both applies.
TEST(ReduceMotion, FollowsThePreferenceUnlessTheOwnerChangedTheFlag) {
  struct Case {
    const char* what;
    bool flag_before;           // the framework flag before the first apply
    bool preference;            // the OS preference at both applies
    std::optional<bool> owner;  // what the owner sets between the applies
    bool first;                 // the flag after the first apply
    bool second;                // the flag after the second apply
  };
  const Case cases[] = {
      {"preference on", false, true, std::nullopt, true, true},
      {"owner turns it off again", false, true, false, true, false},
      {"owner turned it on before", true, false, std::nullopt, true, true},
      {"owner turns it on later", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    ui::TestAppContext cx;
    cx.platform().set_reduce_motion(c.preference);
    cx.app().set_reduce_motion(c.flag_before);
    reduce_motion::apply_system_reduce_motion(cx.app());
    EXPECT_EQ(cx.app().reduce_motion(), c.first) << c.what;
    // Tests whether the owner sets anything, not what is set: an owner value of false is still
    // applied.
    if (c.owner) cx.app().set_reduce_motion(*c.owner);
    reduce_motion::apply_system_reduce_motion(cx.app());
    EXPECT_EQ(cx.app().reduce_motion(), c.second) << c.what;
    EXPECT_TRUE(cx.app().global<reduce_motion::ReduceMotionRecord>().initialised);
  }
}

TEST(GlobalState, TouchCountsForLessThanOneWholeSecond) {
  ui::TestAppContext cx;
  EXPECT_FALSE(global_state::GlobalState::touched_within_a_second(cx.app()));
  global_state::GlobalState::note_touch(cx.app());
  EXPECT_TRUE(cx.app().has_global<global_state::GlobalState>()) << "a touch installs the record";
  // Checks both sides of the limit: 999 ms still counts, and one more millisecond reaches the full
  // second and no longer does.
  cx.advance_clock(999ms);
  EXPECT_TRUE(global_state::GlobalState::touched_within_a_second(cx.app()));
  cx.advance_clock(1ms);
  EXPECT_FALSE(global_state::GlobalState::touched_within_a_second(cx.app()));
}

// A root that renders one switch with the value it holds, storing what the switch offers.
struct SwitchRoot {
  // Nothing in the root writes an offered value back here, so the switch keeps being drawn with
  // the same value however often it is clicked.
  bool checked = true;
  bool disabled = false;
  std::vector<bool> offered;
  // Counts the presses that get past the switch to the panel around it.
  int presses_behind = 0;

  ui::AnyElement render(ui::Window&, ui::Context<SwitchRoot>& cx) {
    auto on_click = cx.listener(
        [](SwitchRoot& self, bool value, ui::Window&, ui::Context<SwitchRoot>&) { self.offered.push_back(value); });
    auto behind = cx.listener([](SwitchRoot& self, const ui::MouseDownEvent&, ui::Window&, ui::Context<SwitchRoot>&) {
      ++self.presses_behind;
    });
    return ui::div()
        .id("panel")
        .size_full()
        .on_mouse_down(ui::MouseButton::Left, behind)
        .child(switch_::Switch("toggle")
                   .checked(checked)
                   .disabled(disabled)
                   .on_click([on_click](bool value, const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                     // The listener takes no click event, so this wrapper drops it and passes the
                     // rest on.
                     on_click(value, w, a);
                   })
                   .style([] {
                     ui::StyleRefinement s;
                     // A fixed size of 40 by 20 at the panel's corner makes sure that the
                     // fixture's click at (10, 10) lands on the switch.
                     s.width = ui::px(40);
                     s.height = ui::px(20);
                     return s;
                   }())
                   .into_any_element());
  }
};

// The members are initialised in the order they are declared, and each uses earlier ones: the
// window and root need the context, the renderer needs both. Reordering them would use members
// before they exist.
struct SwitchFixture {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({200, 100}); });
  ui::Entity<SwitchRoot> root = cx.app().new_entity<SwitchRoot>([](ui::Context<SwitchRoot>&) { return SwitchRoot{}; });
  ui::WindowRenderer renderer = ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(), root);

  void click() {
    // A click takes a press and a release at the same point; the press alone is what the panel
    // counts.
    cx.simulate_event(window, ui::MouseDownEvent{ui::MouseButton::Left, {10, 10}, {}, 1});
    cx.simulate_event(window, ui::MouseUpEvent{ui::MouseButton::Left, {10, 10}, {}, 1});
    renderer.draw_if_needed();
  }
  const SwitchRoot& state() { return root.read(cx.app()); }
  // The focus ids the last frame tracked.
  std::vector<ui::FocusId> tracked_focus() const {
    std::vector<ui::FocusId> ids;
    const ui::DispatchTree& tree = window.rendered_dispatch_tree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
      if (tree.node(i).focus_id) ids.push_back(*tree.node(i).focus_id);
    }
    return ids;
  }
};

TEST(Switch, ClickOffersTheOppositeValueAndKeepsItsFocusAcrossFrames) {
  SwitchFixture f;
  f.renderer.draw();
  const std::vector<ui::FocusId> first = f.tracked_focus();
  ASSERT_EQ(first.size(), 1u);
  f.click();
  // The root holds true, so the switch offers false.
  EXPECT_EQ(f.state().offered, (std::vector<bool>{false}));
  EXPECT_EQ(f.state().presses_behind, 1) << "an enabled switch lets the press bubble";
  // Forces a further frame. Equal ids before and after show that the switch finds its focus handle
  // again instead of making a new one per frame.
  f.window.invalidate();
  f.renderer.draw();
  EXPECT_EQ(f.tracked_focus(), first);
}

TEST(Switch, DisabledSwitchNeverClicksAndCoversWhatLiesBehind) {
  SwitchFixture f;
  // Set before the first frame, so the switch is never drawn enabled.
  f.root.update(f.cx.app(), [](SwitchRoot& r, ui::Context<SwitchRoot>&) { r.disabled = true; });
  f.renderer.draw();
  f.click();
  EXPECT_TRUE(f.state().offered.empty());
  EXPECT_EQ(f.state().presses_behind, 0);
}

}  // namespace
}  // namespace base
