/*
 * Checks how a window routes keystrokes, actions and mouse events: capture from the root to the
 * focused node, bubble back up, then application listeners or typed text. The fixture draws a
 * small tree whose listeners and input handler write to one trace, and take() empties that trace,
 * so each check sees only the latest step. Trees are filled through next_dispatch_tree and come
 * into use with present_frame, so a test that changes the tree must present again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/test_actions.h"
#include "ui/test_platform/test_app_context.h"

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;
using ui_test::Backspace;
using ui_test::Enter;
using ui_test::MoveUp;

// Records the text typed into it.
class RecordingInput : public ui::InputHandler {
 public:
  explicit RecordingInput(Trace trace) : trace_(std::move(trace)) {}
  // The queries answer with nothing and the marking calls are ignored: these tests only look at
  // text that is inserted.
  std::optional<std::string> text_for_range(ui::Utf16Range, std::optional<ui::Utf16Range>&, ui::Window&,
                                            ui::App&) override {
    return std::nullopt;
  }
  std::optional<ui::Utf16Selection> selected_text_range(bool, ui::Window&, ui::App&) override { return {}; }
  std::optional<ui::Utf16Range> marked_text_range(ui::Window&, ui::App&) override { return {}; }
  void unmark_text(ui::Window&, ui::App&) override {}
  void replace_text_in_range(std::optional<ui::Utf16Range>, std::string_view text, ui::Window&, ui::App&) override {
    trace_->push_back("text " + std::string(text));
  }
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range>, std::string_view, std::optional<ui::Utf16Range>,
                                      ui::Window&, ui::App&) override {}
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range, ui::Window&, ui::App&) override { return {}; }
  std::optional<std::size_t> character_index_for_point(ui::Point, ui::Window&, ui::App&) override { return {}; }

 private:
  Trace trace_;
};

// A raw listener that logs each phase; in the bubble phase it lets the action go on only when `propagates`.
ui::ActionListener logging(Trace trace, std::string who, bool propagates = false) {
  // The names are captured by value because the listener lives on in the tree after this function
  // has returned.
  return [trace, who, propagates](const ui::Action& action, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
    const bool capture = phase == ui::DispatchPhase::Capture;
    trace->push_back(who + (capture ? " capture " : " bubble ") + std::string(action.name()));
    // A listener for an action ends the bubbling unless it calls propagate(); the capture phase
    // goes on without it.
    if (!capture && propagates) app.propagate();
  };
}

// Root "Editing" element holding an input element ("Input mode=editor", tracking `input_focus`) and a sibling
// button (tracking `button_focus`). The input lets MoveUp through and handles Backspace and Enter.
struct Fixture {
  // Declared first because the focus handles and the window below are made from it.
  ui::TestAppContext cx;
  Trace trace = std::make_shared<std::vector<std::string>>();
  ui::FocusHandle input_focus = cx.app().new_focus_handle();
  ui::FocusHandle button_focus = cx.app().new_focus_handle();
  ui::Window& window = cx.open_window();

  Fixture() {
    // The order counts: between bindings that match equally well the later one is offered first,
    // which matters for "enter" and "escape". "cmd-b" has no context and so works wherever the
    // focus is.
    cx.app().bind_keys({
        {"backspace", Backspace{}, "Input"},
        {"up", MoveUp{}, "Input"},
        {"enter", Enter{}, "Input"},
        {"enter", MoveUp{}, "Input mode=editor"},
        {"cmd-b", Backspace{}},
        {"escape", Backspace{}, "Input"},
        {"escape", ui_test::SelectFirst{}, "Input"},
    });
    draw();
  }

  void draw() {
    ui::DispatchTree& tree = window.next_dispatch_tree();
    tree.push_node();
    tree.set_key_context(*ui::KeyContext::parse("Editing"));
    tree.on_action(ui::action_type_id<MoveUp>(), logging(trace, "root"));
    tree.on_action(ui::action_type_id<Backspace>(), logging(trace, "root"));
    // Pushed while the root is still open, so the input becomes its child; the button is pushed
    // after the input's pop and becomes the input's sibling.
    tree.push_node();
    tree.set_key_context(*ui::KeyContext::parse("Input mode=editor"));
    tree.set_focus_id(input_focus.id());
    tree.on_action(ui::action_type_id<MoveUp>(), logging(trace, "input", /*propagates=*/true));
    tree.on_action(ui::action_type_id<Backspace>(), logging(trace, "input"));
    tree.on_action(ui::action_type_id<Enter>(), logging(trace, "input"));
    tree.pop_node();
    tree.push_node();
    // The button has a focus id but no context and no listeners, so with the focus here only the
    // root can respond.
    tree.set_focus_id(button_focus.id());
    tree.pop_node();
    tree.pop_node();
    // Tied to the input's focus handle: typed text reaches it only while that handle has the
    // focus.
    window.handle_input(input_focus, std::make_shared<RecordingInput>(trace));
    window.present_frame();
  }

  // Leaves an empty vector in the same shared object, so the listeners that hold the pointer go on
  // writing to it.
  std::vector<std::string> take() { return std::exchange(*trace, {}); }
};

TEST(Dispatch, CaptureRunsRootToFocusedThenBubbleBackUntilAListenerDoesNotPropagate) {
  Fixture f;
  f.input_focus.focus(f.window);
  f.cx.simulate_keystrokes(f.window, "up");
  // Four entries, because the input propagates MoveUp. Backspace below gives three, as the input
  // keeps it and the root's bubble listener never runs.
  EXPECT_EQ(f.take(), (std::vector<std::string>{"root capture input::MoveUp", "input capture input::MoveUp",
                                                "input bubble input::MoveUp", "root bubble input::MoveUp"}));
  f.cx.simulate_keystrokes(f.window, "backspace");
  EXPECT_EQ(f.take(), (std::vector<std::string>{"root capture input::Backspace", "input capture input::Backspace",
                                                "input bubble input::Backspace"}));
}

TEST(Dispatch, TiedBindingsOfferTheLaterActionFirstAndTheNextOnlyIfUnhandled) {
  Fixture f;
  f.input_focus.focus(f.window);
  // "enter" maps to MoveUp in "Input mode=editor" (later) and to Enter in "Input" (earlier), both matching the
  // input's context: MoveUp goes first and the root handles it, so Enter is never offered.
  f.cx.simulate_keystrokes(f.window, "enter");
  // The last entry is enough: had Enter been offered as well, its entries would come after this
  // one.
  EXPECT_EQ(f.take().back(), "root bubble input::MoveUp");
  // "escape": the later binding's action has no listener anywhere, so the earlier binding's is offered.
  f.cx.simulate_keystrokes(f.window, "escape");
  EXPECT_EQ(f.take(), (std::vector<std::string>{"root capture input::Backspace", "input capture input::Backspace",
                                                "input bubble input::Backspace"}));
}

TEST(Dispatch, KeysReachAnElementOnlyWhileFocusIsOnOrBelowIt) {
  Fixture f;
  f.button_focus.focus(f.window);
  f.cx.simulate_keystrokes(f.window, "backspace a");
  EXPECT_TRUE(f.take().empty()) << "no context \"Input\" on the path, and the input handler is not focused";
  f.cx.simulate_keystrokes(f.window, "cmd-b");
  // The path is the root and the button, and only the root has listeners, hence one entry for each
  // phase.
  EXPECT_EQ(f.take(), (std::vector<std::string>{"root capture input::Backspace", "root bubble input::Backspace"}));
}

TEST(Dispatch, UnboundOrUnhandledTypingBecomesTextForTheFocusedInput) {
  Fixture f;
  f.input_focus.focus(f.window);
  f.cx.simulate_keystrokes(f.window, "a shift-b space cmd-z");
  // Four keys, three texts: shift-b arrives as "B", the space as " " after the separating one, and
  // the unbound cmd-z types nothing.
  EXPECT_EQ(f.take(), (std::vector<std::string>{"text a", "text B", "text  "}));
}

TEST(Dispatch, InterceptorSeesEveryKeystrokeBeforeDispatchWithoutConsumingIt) {
  Fixture f;
  f.input_focus.focus(f.window);
  // The interceptor works for as long as the returned subscription lives; dropping it below ends
  // the interception.
  auto subscription = f.cx.app().intercept_keystrokes([&](const ui::KeystrokeEvent& e, ui::Window& window, ui::App&) {
    const bool focused = f.input_focus.is_focused(window);
    f.trace->push_back("intercepted " + e.keystroke.to_string() + (focused ? " (input focused)" : ""));
  });
  f.cx.simulate_keystrokes(f.window, "backspace x");
  EXPECT_EQ(f.take(),
            (std::vector<std::string>{"intercepted backspace (input focused)", "root capture input::Backspace",
                                      "input capture input::Backspace", "input bubble input::Backspace",
                                      "intercepted x (input focused)", "text x"}));
  { auto drop = std::move(subscription); }
  f.cx.simulate_keystrokes(f.window, "y");
  EXPECT_EQ(f.take(), (std::vector<std::string>{"text y"}));
}

TEST(Dispatch, CaptureKeyDownListenerCanStopTheKeystroke) {
  Fixture f;
  f.input_focus.focus(f.window);
  // Replaces the fixture's tree with a single node that has only the key listener.
  ui::DispatchTree& tree = f.window.next_dispatch_tree();
  tree.push_node();
  tree.on_key_down([](const ui::KeyDownEvent&, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
    if (phase == ui::DispatchPhase::Capture) app.stop_propagation();
  });
  tree.pop_node();
  f.window.present_frame();
  // A keystroke that was stopped counts as handled, so the result is true although no action ran.
  EXPECT_TRUE(f.window.dispatch_keystroke(*ui::parse_keystroke("backspace")));
  EXPECT_TRUE(f.take().empty());
}

TEST(Dispatch, ApplicationListenersRunAfterTheFocusPathAndReportHandled) {
  Fixture f;
  f.input_focus.focus(f.window);
  f.cx.app().on_action<Enter>([&](const Enter& e, ui::App&) {
    f.trace->push_back(std::string("app ") + (e.secondary ? "secondary" : "plain"));
  });
  // Nothing on the button's path handles Enter: it reaches the application's listener.
  f.button_focus.focus(f.window);
  // The path is again the root and the button; neither listens for Enter, so the application's
  // listener gets it with its fields intact.
  EXPECT_TRUE(f.window.dispatch_action(*ui::make_action(Enter{.secondary = true})));
  EXPECT_EQ(f.take(), (std::vector<std::string>{"app secondary"}));
  // Nothing listens for SelectFirst, neither on the path nor in the application, so the action is
  // reported as unhandled.
  EXPECT_FALSE(f.window.dispatch_action(*ui::make_action(ui_test::SelectFirst{})));
}

TEST(Dispatch, WindowEventsRunCaptureInOrderThenBubbleInReverse) {
  ui::TestAppContext cx;
  auto trace = std::make_shared<std::vector<std::string>>();
  ui::Window& window = cx.open_window();
  // Both listeners sit on the window itself; the names only stand for the order in which they were
  // registered.
  for (std::string who : {"outer", "inner"}) {
    window.on_window_event<ui::MouseDownEvent>(
        [trace, who](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App& app) {
          trace->push_back(who + (phase == ui::DispatchPhase::Capture ? " capture " : " bubble ") +
                           std::to_string(e.click_count));
          // The outer listener is the last to bubble, so stopping here cuts off no entry; the
          // event is then expected to be reported as handled.
          if (who == "outer" && phase == ui::DispatchPhase::Bubble) app.stop_propagation();
        });
  }
  window.present_frame();
  EXPECT_TRUE(cx.simulate_event(
      window,
      ui::MouseDownEvent{.button = ui::MouseButton::Left, .position = {3, 4}, .modifiers = {}, .click_count = 2}));
  // No listener was registered for this event type, so it is reported as unhandled.
  EXPECT_FALSE(cx.simulate_event(window, ui::MouseUpEvent{}));
  EXPECT_EQ(*trace,
            (std::vector<std::string>{"outer capture 2", "inner capture 2", "inner bubble 2", "outer bubble 2"}));
  // The position follows the latest event: (3, 4) from the press was replaced by the default
  // position of the mouse-up.
  EXPECT_EQ(window.mouse_position(), (ui::Point{0, 0}));
}

}  // namespace
