#pragma once

// One input of mode M in a test window whose text is laid out as a frame would lay it out: every character 10 px
// wide, rows 20 px high, an optional wrap width, every line laid out. Commands run inside updates of the input.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/input/base/last_layout.h"
#include "base/input/base/state.h"
#include "tests/base/display_map/monospace_measurement.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"
#include "ui/text/text_system.h"

namespace movement_test {

using base::input::ByteRange;
using base::input::cursor::Selection;
using base::input::inline_tokens::InlineToken;
using base::input::inline_tokens::InlineTokenSpan;
using base::input::state::RangeEdit;

inline constexpr float kLineHeight = 20;
inline constexpr float kAdvance = 10;

inline Selection caret(std::size_t id, std::size_t at) { return Selection{std::nullopt, id, at, at, false}; }
inline Selection range(std::size_t id, std::size_t start, std::size_t end, bool reversed = false) {
  return Selection{std::nullopt, id, start, end, reversed};
}

template <class Mode>
struct Harness {
  using State = base::input::state::InputBaseState<Mode>;
  using Cx = ui::Context<State>;
  using Handler = void (*)(State&, ui::Window&, Cx&);

  ui::TestAppContext cx;
  ui::Window& window = cx.open_window();
  ui::Entity<State> input = State::create(window, cx.app());
  base::input::display_map::testing::MonospaceMeasurement measurement;
  ui::TextSystem text_system{std::make_shared<ui::MonospaceTextSystem>(kAdvance)};

  template <class F>
  void update(F f) {
    input.update(cx.app(), [&](State& s, Cx& c) { f(s, c); });
    cx.run_until_parked();
  }
  const State& state() { return input.read(cx.app()); }
  std::string text() { return state().text.to_string(); }
  const std::vector<Selection>& selections() { return state().selections.all(); }

  // The text with an empty history and one caret at 0, not yet painted.
  void set_text(std::string_view t) {
    update([&](State& s, Cx& c) {
      s.replace_text_in_ranges({RangeEdit{{0, s.text.len()}, std::string(t)}}, window, c);
      s.history.clear();
      s.selections.replace_all({caret(0, 0)});
    });
  }

  // The text painted once in a view `view_height` px high: wrapped at `wrap_width` px, every line laid out.
  void paint(std::optional<float> wrap_width = std::nullopt, float view_height = 200, float view_width = 400) {
    update([&](State& s, Cx&) {
      namespace tw = base::input::display_map::text_wrapper;
      s.display_map = base::input::display_map::display_map::DisplayMap(
          tw::TextWrapper(ui::Font::named("Mono"), 16, wrap_width));
      s.display_map.wrapper().initialize(s.text, measurement);
      s.display_map.refresh_folds();

      base::input::layout::LastLayout layout;
      layout.line_height = kLineHeight;
      layout.space_width = kAdvance;
      layout.element_width = view_width;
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
      s.last_layout = std::move(layout);
      const ui::Bounds bounds{{0, 0}, {view_width, view_height}};
      s.last_bounds = bounds;
      s.input_bounds = bounds;
      s.content_size = ui::Size{view_width, kLineHeight * static_cast<float>(wrapper.row_count())};
      s.scroll_handle.update(bounds, s.content_size);
    });
  }

  // Folds the buffer lines strictly between `first` and `last`.
  void fold(std::size_t first, std::size_t last) {
    update([&](State& s, Cx&) {
      auto& folds = s.display_map.fold_map();
      folds.set_candidates({{first, last}});
      folds.set_folded(first, true);
      s.display_map.refresh_folds();
    });
  }

  void set_selections(std::vector<Selection> list) {
    update([&](State& s, Cx&) { s.selections.replace_all(std::move(list)); });
  }

  // An inline token over [start, end) of the current text.
  void add_token(std::size_t start, std::size_t end) {
    update([&](State& s, Cx&) {
      if (!s.inline_tokens) s.inline_tokens = std::make_unique<base::input::inline_tokens::InlineTokenStore>();
      s.inline_tokens->replace(ByteRange{start, start}, 0,
                               {InlineTokenSpan{InlineToken{base::SharedString("k"), base::SharedString("d"), base::SharedString("@")},
                                                ByteRange{0, end - start}}});
    });
  }

  // Runs a command; answers whether it let the action go on to outer listeners.
  bool run(Handler handler) {
    cx.app().set_propagating(false);
    update([&](State& s, Cx& c) { handler(s, window, c); });
    return cx.app().propagating();
  }
  void run_all(std::initializer_list<Handler> handlers) {
    for (Handler handler : handlers) run(handler);
  }

  std::vector<std::size_t> heads() {
    std::vector<std::size_t> out;
    for (const Selection& s : selections()) out.push_back(s.head());
    return out;
  }

 private:
  ui::ShapedLine shape(std::string_view text) {
    ui::TextRun run;
    run.len = text.size();
    run.font = ui::Font::named("Mono");
    run.color = ui::black();
    return text_system.shape_line(text, 16, std::span(&run, 1));
  }
};

using Editor = Harness<base::input::kind::EditorMode>;
using Field = Harness<base::input::kind::InputMode>;

}  // namespace movement_test
