// The caret follows the focus: focusing an input shows its caret and starts the blink, losing the focus stops it,
// keystrokes keep the focused input's caret solid, and window activation restarts it. Two fields and an outside
// element in a headless window, drawn through their views so that the focus paths are real.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/input/dispatch/key_bindings.h"
#include "base/input/field/input.h"
#include "ui/element/div.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace {

using namespace std::chrono_literals;
using base::input::blink_cursor::BlinkCursor;
using base::input::state::InputEvent;
using base::input::state::TextInput;

// Both inputs are held through strong handles, so putting a new input in `a` releases the old one.
// Each render builds from the handles stored at that moment, so a change to them shows up only
// after a notify and a new draw.
struct Fields {
  ui::FocusHandle outside;
  ui::Entity<TextInput> a;
  ui::Entity<TextInput> b;
  ui::AnyElement render(ui::Window&, ui::Context<Fields>&) {
    return ui::div()
        .child(ui::div().id("outside").track_focus(outside).h(ui::px(10)))
        .child(base::input::input::Input(a))
        .child(base::input::input::Input(b));
  }
};

// The member order matters, because the initialisers run from top to bottom: the window comes from
// `cx`, the root view creates its inputs with the window, the renderer takes the root, and the
// recorder looks up `a` through the root. The recorder captures `this`, so a fixture must stay
// where it was built.
struct FocusFixture {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({300, 200}); });
  ui::Entity<Fields> root = cx.app().new_entity<Fields>([this](ui::Context<Fields>& c) {
    return Fields{c.focus_handle(), TextInput::create(window, c.app()), TextInput::create(window, c.app())};
  });
  ui::WindowRenderer renderer =
      ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(10), root);
  std::vector<InputEvent> events_a;
  // The subscription is tied to the entity id that `a` has now. If a test later puts another input
  // in `Fields::a`, the events of the new one are not recorded here.
  ui::Subscription recorder = cx.app().subscribe_to_events<InputEvent>(
      a().entity_id(), [this](const InputEvent& e, ui::App&) { events_a.push_back(e); });

  FocusFixture() {
    base::input::state::init(cx.app());
    window.set_active(true);
    draw();
  }
  ui::Entity<TextInput> a() { return root.read(cx.app()).a; }
  ui::Entity<TextInput> b() { return root.read(cx.app()).b; }
  // Pending work runs first so that the frame shows its result. Drawing can itself ask for another
  // frame, hence the loop until none is wanted.
  void draw() {
    cx.run_until_parked();
    renderer.draw();
    while (renderer.draw_if_needed()) {
    }
  }
  void focus(const ui::FocusHandle& handle) {
    window.focus(handle);
    draw();
  }
  void focus(const ui::Entity<TextInput>& input) { focus(input.read(cx.app()).focus_handle); }
  const BlinkCursor& caret(const ui::Entity<TextInput>& input) {
    return input.read(cx.app()).blink_cursor.read(cx.app());
  }
  template <class E>
  std::size_t count() {
    std::size_t n = 0;
    for (const InputEvent& e : events_a) n += std::holds_alternative<E>(e.value);
    return n;
  }
};

TEST(InputFocus, FocusShowsTheCaretAndBlinksAndBlurStopsIt) {
  FocusFixture f;
  EXPECT_FALSE(f.caret(f.a()).visible);
  // Both a stopped caret and one in the hidden half of its blink have `visible` false. The tests
  // tell them apart by the epoch, which is 0 while stopped.
  EXPECT_EQ(f.caret(f.a()).epoch, 0u) << "stopped before the first focus";

  f.focus(f.a());
  EXPECT_TRUE(f.caret(f.a()).visible) << "shown at once";
  EXPECT_EQ(f.count<InputEvent::Focus>(), 1u);
  // Each phase lasts 500 ms: shown from 0, hidden at 500, shown again at 1000.
  f.cx.advance_clock(500ms);
  EXPECT_FALSE(f.caret(f.a()).visible) << "blinking";
  f.cx.advance_clock(500ms);
  EXPECT_TRUE(f.caret(f.a()).visible);
  EXPECT_EQ(f.caret(f.b()).epoch, 0u) << "the other field stays still";

  f.focus(f.b());
  EXPECT_FALSE(f.caret(f.a()).visible);
  EXPECT_EQ(f.caret(f.a()).epoch, 0u);
  EXPECT_EQ(f.count<InputEvent::Blur>(), 1u);
  EXPECT_TRUE(f.caret(f.b()).visible);
  f.cx.advance_clock(2000ms);
  EXPECT_FALSE(f.caret(f.a()).visible) << "no timer of the blurred field is left";

  f.focus(f.root.read(f.cx.app()).outside);
  EXPECT_EQ(f.count<InputEvent::Focus>(), 1u) << "focus moving between other elements says nothing";
  EXPECT_EQ(f.count<InputEvent::Blur>(), 1u);
}

TEST(InputFocus, KeystrokesKeepOnlyTheFocusedCaretSolid) {
  FocusFixture f;
  // Focusing `b` first gives it a blink that has been started and stopped, so the later check on
  // `b` covers a field that was in use before.
  f.focus(f.b());
  f.focus(f.a());
  // Moves the caret into its hidden phase, so that the first key has something to change.
  f.cx.advance_clock(500ms);
  ASSERT_FALSE(f.caret(f.a()).visible);
  // Five rounds of 200 ms add up to 1000 ms, well past one 500 ms phase. The caret stays shown
  // only because each key renews the 300 ms pause.
  for (int i = 0; i < 5; ++i) {
    f.cx.simulate_keystrokes(f.window, "right");
    EXPECT_TRUE(f.caret(f.a()).visible);
    f.cx.advance_clock(200ms);
    EXPECT_TRUE(f.caret(f.a()).visible) << "still inside the pause";
  }
  EXPECT_TRUE(f.caret(f.a()).paused);
  EXPECT_FALSE(f.caret(f.b()).paused) << "typing in one field does not pause another";
  // The last key came 200 ms ago, so these 100 ms complete the pause, and the blink resumes with
  // the hidden phase.
  f.cx.advance_clock(100ms);
  EXPECT_FALSE(f.caret(f.a()).visible) << "300 ms after the last key the blink resumes";
}

TEST(InputFocus, ReactivatingTheWindowRestartsTheFocusedCaretOnly) {
  FocusFixture f;
  f.focus(f.a());
  f.cx.advance_clock(500ms);
  ASSERT_FALSE(f.caret(f.a()).visible);
  // The clock stands still from here on, so only the change of activation can alter the caret.
  f.window.set_active(false);
  f.cx.run_until_parked();
  EXPECT_FALSE(f.caret(f.a()).visible) << "deactivation leaves the caret as it was";
  f.window.set_active(true);
  f.cx.run_until_parked();
  EXPECT_TRUE(f.caret(f.a()).visible);
  EXPECT_EQ(f.caret(f.b()).epoch, 0u);
}

TEST(InputFocus, AnOwnerThatAlsoRestartsTheBlinkOnFocusLeavesTheCaretShown) {
  FocusFixture f;
  // As the owner does when it hands the focus back: focus, then restart the blink, before the focus listeners run.
  f.window.focus(f.a().read(f.cx.app()).focus_handle);
  f.a().read(f.cx.app()).blink_cursor.update(f.cx.app(), [](BlinkCursor& c, BlinkCursor::Cx& bcx) { c.start(bcx); });
  f.draw();
  EXPECT_TRUE(f.caret(f.a()).visible);
  EXPECT_EQ(f.count<InputEvent::Focus>(), 1u);
  // One millisecond short of the first hidden phase, counted from the restart.
  f.cx.advance_clock(499ms);
  EXPECT_TRUE(f.caret(f.a()).visible) << "one fresh phase, not two restarts that cancel out";
}

TEST(InputFocus, ADroppedInputHearsNoMoreKeystrokesOrFocus) {
  FocusFixture f;
  f.focus(f.a());
  // A weak handle, because a strong one would keep the caret alive and defeat the check below.
  const ui::WeakEntity<BlinkCursor> caret = f.a().read(f.cx.app()).blink_cursor.downgrade();
  const ui::FocusHandle focus = f.a().read(f.cx.app()).focus_handle;
  f.root.update(f.cx.app(), [&](Fields& fields, ui::Context<Fields>& c) {
    fields.a = TextInput::create(f.window, c.app());
    c.notify();
  });
  f.draw();
  EXPECT_FALSE(caret.upgrade()) << "the caret went with its input";
  // The kept handle belongs to the replaced input, which no longer has an element in the frame.
  // The count must stay at the one event from the first focus.
  f.window.focus(focus);
  f.cx.simulate_keystrokes(f.window, "right");
  f.cx.run_until_parked();
  EXPECT_EQ(f.count<InputEvent::Focus>(), 1u);
}

}  // namespace
