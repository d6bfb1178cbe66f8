#pragma once

// One text input of mode M in a headless window of the test platform, driven the way its owner, the window and
// the operating system drive it: edits and commands run inside updates of the input, keystrokes and typed text go
// through the window, and every event the input emits is recorded. `paint` leaves the layout a frame would leave
// (every character 10 px wide, rows 20 px high, every line laid out) for movement, pointer and geometry tests.
// It builds the wrap rows afresh; edits after it keep them up to date as they do between real frames.
// The harness uses base/: only tests that link keldo_base include it.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/dispatch/input_dispatch.h"
#include "base/input/dispatch/key_bindings.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/editor/decoration_fonts.h"
#include "base/input/editor/display_map/last_layout.h"
#include "base/input/state/state.h"
#include "tests/support/monospace_measurement.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"
#include "ui/text/text_system.h"

namespace input_test {

using base::input::ByteRange;
using base::input::Utf16Range;
using base::input::cursor::Selection;
using base::input::inline_tokens::InlineToken;
using base::input::inline_tokens::InlineTokenSpan;
using base::input::state::InputEvent;
using base::input::state::RangeEdit;

inline Selection caret(std::size_t id, std::size_t at) { return Selection{std::nullopt, id, at, at, false}; }
inline Selection range(std::size_t id, std::size_t start, std::size_t end, bool reversed = false) {
  return Selection{std::nullopt, id, start, end, reversed};
}

// The metrics of a painted layout.
inline constexpr float LINE_HEIGHT = 20;
inline constexpr float ADVANCE = 10;

// How much of its surroundings the input gets before the test starts.
enum class Start {
  // The input alone: no key bindings, never drawn or focused. Edits and commands run on it as its owner's code
  // runs them.
  Bare,
  // The default key bindings bound, for an owner that draws and focuses the input itself.
  Bound,
  // The default key bindings bound, the input drawn for key dispatch (`draw_node`) and focused; the events of the
  // set-up forgotten.
  Focused,
};

// Where a painted frame put the input.
struct Frame {
  std::optional<float> wrap_width = std::nullopt;  // none: lines are not wrapped
  ui::Bounds bounds{{0, 0}, {400, 200}};           // the input's bounds: the viewport scrolling clamps to
  // The text area's size, which is the content's too. By default the input's width and as high as the rows, in a
  // text area that covers the input.
  std::optional<ui::Size> content = std::nullopt;
};

template <class Mode>
struct InputHarness {
  using State = base::input::state::InputBaseState<Mode>;
  using Cx = ui::Context<State>;
  using Handler = void (*)(State&, ui::Window&, Cx&);

  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  ui::Entity<State> input = State::create(window, cx.app());
  std::vector<InputEvent> events;
  ui::Subscription recorder = cx.app().subscribe_to_events<InputEvent>(
      input.entity_id(), [this](const InputEvent& e, ui::App&) { events.push_back(e); });
  // What `paint` measures the text with; tests may script its wrap boundaries.
  base::input::display_map::testing::MonospaceMeasurement measurement;

  explicit InputHarness(Start start = Start::Focused) {
    if (start == Start::Bare) return;
    base::input::state::init(cx.app());
    if (start == Start::Bound) return;
    draw_node();
    focus();
    events.clear();
  }

  // ---- set-up

  // A new frame of the input as its render draws it for key dispatch: one node with the input's key context, its
  // focus handle, its action listeners and its text-input client.
  void draw_node() {
    ui::DispatchTree& tree = window.next_dispatch_tree();
    tree.push_node();
    tree.set_key_context(*ui::KeyContext::parse(Mode::EDITOR ? "Input mode=editor" : "Input"));
    input.update(cx.app(), [&](State& s, Cx& c) {
      tree.set_focus_id(s.focus_handle.id());
      base::input::state::attach_input_actions(tree, s, c);
      window.handle_input(s.focus_handle,
                          std::make_shared<base::input::state::TextInputClient<Mode>>(input, ui::Bounds{}));
    });
    tree.pop_node();
    window.present_frame();
  }
  void focus() {
    update([&](State& s, Cx&) { s.focus_handle.focus(window); });
  }
  // The text with an empty history, the events forgotten; one caret at `caret_at`, by default at the end.
  void set_text(std::string_view t, std::optional<std::size_t> caret_at = std::nullopt) {
    update([&](State& s, Cx& c) {
      s.replace_text_in_ranges({RangeEdit{{0, s.text.len()}, std::string(t)}}, window, c);
      s.history.clear();
      if (caret_at) s.selections.replace_all({caret(s.selections.active().id, *caret_at)});
    });
    events.clear();
  }
  void set_selections(std::vector<Selection> list) {
    update([&](State& s, Cx&) { s.selections.replace_all(std::move(list)); });
  }
  // An inline token over [start, end) of the current text.
  void add_token(std::size_t start, std::size_t end) {
    update([&](State& s, Cx&) {
      if (!s.inline_tokens) s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>();
      s.inline_tokens->replace(
          ByteRange{start, start}, 0,
          {InlineTokenSpan{InlineToken{base::SharedString("k"), base::SharedString("d"), base::SharedString("@")},
                           ByteRange{0, end - start}}});
    });
  }

  // The text painted once: wrapped at the frame's wrap width, every line laid out.
  void paint(const Frame& frame = {}) {
    update([&](State& s, Cx&) {
      namespace tw = base::input::display_map::text_wrapper;
      s.display_map =
          base::input::display_map::DisplayMap(tw::TextWrapper(ui::Font::named("Mono"), 16, frame.wrap_width));
      if constexpr (Mode::EDITOR) {
        // Rows measured in the weights the decorations give the text, as the text element does.
        const auto& decorated = s.extras.text_decorations;
        s.display_map.wrapper().set_font_spans(
            std::make_shared<const tw::FontSpanList>(base::input::decorations::decoration_font_spans(decorated)),
            decorated.revision(), measurement);
      }
      s.display_map.wrapper().initialize(s.text, measurement);
      s.display_map.refresh_folds();
      // Edits until the next paint follow the text with the same measurement, as the window's text system does.
      s.display_map.set_measurement(std::shared_ptr<tw::TextMeasurement>(std::shared_ptr<void>(), &measurement));

      base::input::layout::LastLayout layout;
      layout.line_height = LINE_HEIGHT;
      layout.space_width = ADVANCE;
      layout.element_width = frame.bounds.size.width;
      auto lines = std::make_shared<base::input::layout::LastLayout::Lines>();
      const auto& wrapper = s.display_map.wrapper();
      for (std::size_t line = 0; line < s.text.line_count(); ++line) {
        std::vector<ui::ShapedLine> rows;
        const tw::RowRange wrap_rows = wrapper.buffer_line_to_wrap_row_range(line);
        for (std::size_t row = wrap_rows.start; row < wrap_rows.end; ++row) {
          const std::size_t start = wrapper.display_point_to_offset({row, 0, 0});
          const std::size_t end = wrapper.display_point_to_offset({row, 0, SIZE_MAX});
          rows.push_back(shape(s.text.slice(start, end)));
        }
        lines->push_back(tw::LineLayout().lines(std::move(rows)));
        layout.visible_rows.push_back(line);
        layout.row_start_offsets.push_back(s.text.line_start(line));
      }
      layout.lines = std::move(lines);
      layout.visible_range = {0, s.text.len()};
      layout.text = s.text;
      layout.text_version = s.text_version;
      layout.wrap_rows = wrapper.row_count();
      s.last_layout = std::move(layout);
      const ui::Size content = frame.content.value_or(
          ui::Size{frame.bounds.size.width, LINE_HEIGHT * static_cast<float>(wrapper.row_count())});
      s.last_bounds = frame.content ? ui::Bounds{frame.bounds.origin, content} : frame.bounds;
      s.input_bounds = frame.bounds;
      s.content_size = content;
      s.scroll_handle.update(frame.bounds, content);
    });
  }
  // Folds the buffer lines strictly between `first` and `last`, keeping the folds made before.
  void fold(std::size_t first, std::size_t last) {
    update([&](State& s, Cx&) {
      auto& folds = s.display_map.fold_map();
      std::vector<base::input::display_map::LineRange> candidates = folds.candidates();
      candidates.push_back({first, last});
      folds.set_candidates(std::move(candidates));
      folds.set_folded(first, true);
      s.display_map.refresh_folds();
    });
  }

  // ---- driving

  template <class F>
  void update(F f) {
    input.update(cx.app(), [&](State& s, Cx& c) { f(s, c); });
    cx.run_until_parked();
  }
  // Applies the edits as one batch.
  void batch(std::vector<RangeEdit> edits) {
    update([&](State& s, Cx& c) { s.replace_text_in_ranges(std::move(edits), window, c); });
  }
  void undo() {
    update([&](State& s, Cx& c) { s.replay_history(true, window, c); });
  }
  void redo() {
    update([&](State& s, Cx& c) { s.replay_history(false, window, c); });
  }
  // Runs a command as an action listener runs it; answers whether it let the action go on to outer listeners.
  template <class F>
  bool run(F command) {
    cx.app().set_propagating(false);
    update([&](State& s, Cx& c) { command(s, window, c); });
    return cx.app().propagating();
  }
  void run_all(std::initializer_list<Handler> commands) {
    for (Handler command : commands) run(command);
  }
  // Text as an input method commits it, through the window's text-input client.
  void type(std::string_view text) { cx.simulate_input(window, text); }
  // Space-separated key strings, dispatched one after the other.
  void keys(std::string_view keystrokes) { cx.simulate_keystrokes(window, keystrokes); }
  // One key string; answers whether a listener handled it.
  bool press_key(std::string_view keystroke) {
    const bool handled = window.dispatch_keystroke(ui::parse_keystroke(keystroke).value());
    cx.run_until_parked();
    return handled;
  }
  // An action dispatched along the focus path; answers whether a listener handled it.
  template <ui::ActionType A>
  bool dispatch(A action) {
    const bool handled = window.dispatch_action(*ui::make_action(std::move(action)));
    cx.run_until_parked();
    return handled;
  }

  // ---- reading

  const State& state() { return input.read(cx.app()); }
  std::string text() { return state().text.to_string(); }
  const std::vector<Selection>& selections() { return state().selections.all(); }
  // The head of every selection, in order.
  std::vector<std::size_t> carets() {
    std::vector<std::size_t> out;
    for (const Selection& s : selections()) out.push_back(s.head());
    return out;
  }
  // How many recorded events are of the kind of `event`.
  std::size_t count(auto event) {
    std::size_t n = 0;
    for (const InputEvent& e : events) n += std::holds_alternative<decltype(event)>(e.value);
    return n;
  }
  std::size_t changes() { return count(InputEvent::Change{}); }

 private:
  ui::ShapedLine shape(std::string_view text) {
    ui::TextRun run;
    run.len = text.size();
    run.font = ui::Font::named("Mono");
    run.color = ui::black();
    return text_system_.shape_line(text, 16, std::span(&run, 1));
  }

  ui::TextSystem text_system_{std::make_shared<ui::MonospaceTextSystem>(ADVANCE)};
};

using EditorHarness = InputHarness<base::input::kind::EditorMode>;
using FieldHarness = InputHarness<base::input::kind::InputMode>;

}  // namespace input_test
