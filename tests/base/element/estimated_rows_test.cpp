// A paste of a long text shows its first frame with only the rows in view measured; the rest are estimated and
// measured after it. The view lands where a full wrap puts it, and stays in place as the rows above it are measured.

#include <gtest/gtest.h>

#include <string>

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

// Runs a command as a key's listener runs it, leaving the work it queues (the rows measured in slices) waiting.
template <class F>
void run_now(EditorFixture& f, F command) {
  f.input.update(f.cx.app(), [&](EditorFixture::State& s, auto& c) { command(s, f.window, c); });
}

std::size_t unmeasured(EditorFixture& f) { return f.state().display_map.wrapper().unmeasured_lines(); }

// The editor with the text and its first frame; all rows measured after it when `measured`.
void open(EditorFixture& f, const std::string& text, bool measured) {
  f.focus();
  f.set_text(text);
  f.settle();
  if (measured) {
    f.cx.run_until_parked();
    f.settle();
  }
}

TEST(EstimatedRows, TheEndLandsOnTheLastRowAsAFullWrapPutsIt) {
  const std::string text = long_text();
  EditorFixture full{ui::Size{200, 100}};
  open(full, text, true);
  ASSERT_EQ(unmeasured(full), 0u);
  full.run(state::move_to_end<E>);
  full.settle();

  EditorFixture estimated{ui::Size{200, 100}};
  open(estimated, text, false);
  ASSERT_GT(unmeasured(estimated), 0u) << "the first frame measures the rows in view only";
  run_now(estimated, state::move_to_end<E>);
  estimated.settle();
  EXPECT_GT(unmeasured(estimated), 0u);
  EXPECT_EQ(view_of(estimated), view_of(full));
  // The rows above measured, the view shows the same rows in the same place, at the full wrap's offset.
  estimated.cx.run_until_parked();
  estimated.settle();
  EXPECT_EQ(unmeasured(estimated), 0u);
  EXPECT_EQ(view_of(estimated), view_of(full));
  EXPECT_EQ(estimated.state().scroll_handle.offset(), full.state().scroll_handle.offset());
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
  run_now(f, state::move_right<E>);
  f.settle();
  ASSERT_GT(unmeasured(f), 0u);
  const View before = view_of(f);
  const float offset = f.state().scroll_handle.offset().y;
  f.cx.run_until_parked();
  f.settle();
  EXPECT_EQ(unmeasured(f), 0u);
  EXPECT_EQ(view_of(f), before);
  EXPECT_NE(f.state().scroll_handle.offset().y, offset) << "the rows above the view changed from their estimate";
}

}  // namespace estimated_rows_test
}  // namespace base::input::element
