// A long text shows its first frame with only the rows near the view measured; the rest keep their estimates until
// the view or a lookup reaches them. The view lands where a full wrap puts it, and stays in place as the rows above
// it are measured.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/input/editor/display_map/text_wrapper.h"
#include "base/input/element/text_element.h"
#include "base/input/movement/movement_commands.h"
#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace estimated_rows_test {

using testing::InputFixture;
using E = kind::EditorMode;

// 10 px glyphs and 20 px lines; in a 200 × 100 editor the wrap width holds 18 glyphs.
using EditorFixture = InputFixture<E>;

// Lines of one to fifteen rows, one after another, longer than a paste left to estimate: an estimate of each line's
// rows from its length is off for most.
std::string long_text() {
  std::string text;
  for (int line = 0; text.size() < display_map::text_wrapper::ESTIMATED_EDIT_BYTES + 1000; ++line) {
    const int words = 1 + (line * 7) % 40;
    for (int k = 0; k < words; ++k) text += (k % 3 == 0 ? "ab " : "word ");
    text += "\n";
  }
  return text + "end";
}

// Where the active caret shows in the view (its top, from the view's top) and the first line in view.
struct View {
  float caret_top = 0;
  std::size_t first_line = 0;
  friend bool operator==(const View&, const View&) = default;
};

View view_of(EditorFixture& f) {
  const auto& last = *f.state().last_layout;
  EXPECT_TRUE(last.cursor_bounds.has_value());
  return {last.cursor_bounds ? last.cursor_bounds->origin.y + f.state().scroll_handle.offset().y : 0,
          last.visible_line_range.start};
}

std::size_t unmeasured(EditorFixture& f) { return f.state().display_map.wrapper().unmeasured_lines(); }

// Measures every estimated line among the text's first `end`, as lookups between frames would.
void measure_lines(EditorFixture& f, std::size_t end) {
  const display_map::text_wrapper::TextWrapper& wrapper = f.state().display_map.wrapper();
  wrapper.measure_lines(0, std::min(end, wrapper.line_count()), *f.state().display_map.measurement());
}

// The editor with the text and its first frame; all rows measured before it when `measured`, as a full wrap
// measures them.
void open(EditorFixture& f, const std::string& text, bool measured) {
  f.focus();
  f.set_text(text);
  f.settle();
  if (measured) {
    measure_lines(f, f.state().display_map.wrapper().line_count());
    f.settle();
  }
}

using Command = void (*)(EditorFixture::State&, ui::Window&, ui::Context<EditorFixture::State>&);

// The caret's motions over rows estimated and measured show the rows a full wrap shows, in the same place: the ends
// of the text, pages, rows, from the end back to the start.
TEST(EstimatedRows, MotionsShowTheViewAFullWrapShows) {
  struct Case {
    const char* name;
    std::vector<Command> commands;
  };
  const std::vector<Case> cases = {
      {"the end", {state::move_to_end<E>}},
      {"the end, then the start", {state::move_to_end<E>, state::move_to_start<E>}},
      {"pages down", {state::move_page_down<E>, state::move_page_down<E>, state::move_page_down<E>}},
      {"the end, then pages up",
       {state::move_to_end<E>, state::move_page_up<E>, state::move_page_up<E>, state::move_page_up<E>}},
      {"the end, then rows up", {state::move_to_end<E>, state::move_up<E>, state::move_up<E>, state::move_up<E>}},
  };
  const std::string text = long_text();
  for (const Case& c : cases) {
    EditorFixture full{ui::Size{200, 100}};
    open(full, text, true);
    ASSERT_EQ(unmeasured(full), 0u);
    EditorFixture estimated{ui::Size{200, 100}};
    open(estimated, text, false);
    ASSERT_GT(unmeasured(estimated), 0u) << "the first frame measures the rows near the view only";
    for (std::size_t k = 0; k < c.commands.size(); ++k) {
      full.run(c.commands[k]);
      full.settle();
      estimated.run(c.commands[k]);
      estimated.settle();
      EXPECT_EQ(view_of(estimated), view_of(full)) << c.name << ", motion " << k;
    }
    EXPECT_GT(unmeasured(estimated), 0u) << c.name << ": the rows far from the view keep their estimates";
  }
}

TEST(EstimatedRows, RowsMeasuredAboveTheViewKeepWhatItShowsInPlace) {
  const std::string text = long_text();
  EditorFixture f{ui::Size{200, 100}};
  open(f, text, false);
  // The caret in the middle of the text, the view scrolled to it over estimated rows.
  const std::size_t middle = text.find('\n', text.size() / 2) + 1;
  f.input.update(f.cx.app(), [&](EditorFixture::State& s, auto&) {
    s.selections.replace_all({{std::nullopt, s.selections.active().id, middle, middle, false}});
  });
  f.run(state::move_right<E>);
  f.settle();
  ASSERT_GT(unmeasured(f), 0u);
  const View before = view_of(f);
  const float offset = f.state().scroll_handle.offset().y;
  measure_lines(f, before.first_line);
  f.settle();
  EXPECT_EQ(view_of(f), before);
  EXPECT_NE(f.state().scroll_handle.offset().y, offset) << "the rows above the view changed from their estimate";
}

}  // namespace estimated_rows_test
}  // namespace base::input::element
