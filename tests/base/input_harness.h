/*
 * Drives a single input state through a hand-built dispatch tree, so that simulated text and
 * keystrokes reach it by way of its action listeners and text-input client. Tests can also change
 * the state directly through update(), which runs the app until it is parked before it returns.
 * Events the input emits gather in one list, which the constructor and set_text() empty so that a
 * test counts only what it caused itself. The constructor draws before it focuses the input, and
 * update() does not call draw(), so a test that depends on a new frame asks for one.
 */
#pragma once

// One focused input of mode M in a headless window, drawn as the input's render draws it for key dispatch: a node
// with the input's key context, its focus handle, its action listeners and its text-input client.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/input/base/input_dispatch.h"
#include "base/input/base/key_bindings.h"
#include "base/input/base/state.h"
#include "base/input/base/text_input_client.h"
#include "ui/test_platform/test_app_context.h"

namespace input_test {

using base::input::ByteRange;
using base::input::Utf16Range;
using base::input::cursor::Selection;
using base::input::state::InputEvent;
using base::input::state::RangeEdit;

inline Selection caret(std::size_t id, std::size_t at) { return Selection{std::nullopt, id, at, at, false}; }
inline Selection range(std::size_t id, std::size_t start, std::size_t end, bool reversed = false) {
  return Selection{std::nullopt, id, start, end, reversed};
}

template <class Mode>
struct InputHarness {
  using State = base::input::state::InputBaseState<Mode>;
  using Cx = ui::Context<State>;

  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  ui::Entity<State> input = State::create(window, cx.app());
  std::vector<InputEvent> events;
  // Needs `input` to exist already, so it is declared after it. It captures `this`, so the harness
  // must not be moved or copied.
  ui::Subscription recorder = cx.app().subscribe_to_events<InputEvent>(
      input.entity_id(), [this](const InputEvent& e, ui::App&) { events.push_back(e); });

  InputHarness() {
    base::input::state::init(cx.app());
    draw();
    update([&](State& s, Cx&) { s.focus_handle.focus(window); });
    events.clear();
  }

  // A new frame of the input, as its current state renders.
  void draw() {
    // The context, focus id and listeners attach to the node on top of the stack, so they are set
    // between push and pop, and the tree is presented only once it is complete.
    ui::DispatchTree& tree = window.next_dispatch_tree();
    tree.push_node();
    tree.set_key_context(*ui::KeyContext::parse(Mode::kEditor ? "Input mode=editor" : "Input"));
    input.update(cx.app(), [&](State& s, Cx& c) {
      tree.set_focus_id(s.focus_handle.id());
      base::input::state::attach_input_actions(tree, s, c);
      window.handle_input(s.focus_handle, std::make_shared<base::input::state::TextInputClient<Mode>>(
                                              input, ui::Bounds{}));
    });
    tree.pop_node();
    window.present_frame();
  }

  // Running until parked delivers the events that `f` caused, so callers can count or clear them
  // right afterwards.
  template <class F>
  void update(F f) {
    input.update(cx.app(), [&](State& s, Cx& c) { f(s, c); });
    cx.run_until_parked();
  }
  const State& state() { return input.read(cx.app()); }
  std::string text() { return state().text.to_string(); }
  // Only the type of the argument matters; its value is ignored.
  std::size_t count(auto event) {
    std::size_t n = 0;
    for (const InputEvent& e : events) n += std::holds_alternative<decltype(event)>(e.value);
    return n;
  }
  std::size_t changes() { return count(InputEvent::Change{}); }
  // The text, history cleared, events forgotten; one caret at the end.
  void set_text(std::string_view t) {
    update([&](State& s, Cx& c) {
      s.replace_text_in_ranges({RangeEdit{{0, s.text.len()}, std::string(t)}}, window, c);
      s.history.clear();
    });
    // Has to follow the update, since the replacement's own events have been delivered by then.
    events.clear();
  }
  void set_selections(std::vector<Selection> list) {
    update([&](State& s, Cx&) { s.selections.replace_all(std::move(list)); });
  }
  void type(std::string_view text) { cx.simulate_input(window, text); }
  void keys(std::string_view keystrokes) { cx.simulate_keystrokes(window, keystrokes); }
  void undo() {
    update([&](State& s, Cx& c) { s.replay_history(true, window, c); });
  }
  std::vector<std::size_t> carets() {
    std::vector<std::size_t> out;
    for (const Selection& s : state().selections.all()) out.push_back(s.head());
    return out;
  }
};

using EditorHarness = InputHarness<base::input::kind::EditorMode>;
using FieldHarness = InputHarness<base::input::kind::InputMode>;

}  // namespace input_test
