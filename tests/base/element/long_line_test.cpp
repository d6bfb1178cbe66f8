// A line of hundreds of rows is shaped near the view only: what lies in its other rows (the caret's place, the rows
// above and below it, a point's offset) is measured when asked and answers as a whole shaped line would.

#include <gtest/gtest.h>

#include <string>

#include "base/input/element/text_element.h"
#include "base/input/movement/movement_commands.h"
#include "base/input/pointer/pointer.h"
#include "tests/base/element/input_fixture.h"

namespace base::input::element {
namespace long_line_test {

using testing::InputFixture;

// 10 px glyphs and 20 px lines; in a 200 × 100 editor the wrap width holds 18 glyphs.
using EditorFixture = InputFixture<kind::EditorMode>;

// 1,500 words of six letters and a space: one line of 750 rows of two words.
std::string long_line() {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "w" + std::to_string(10000 + i) + " ";
  return text;
}

TEST(LongLine, RowsFarFromTheViewAnswerWhereAWholeLineWould) {
  EditorFixture f{ui::Size{200, 100}};
  f.focus();
  const std::string text = long_line();
  f.set_text(text);
  f.settle();
  const layout::LastLayout& last = *f.state().last_layout;
  ASSERT_EQ(last.lines->size(), 1u);
  const auto& line = (*last.lines)[0];
  const auto [first, end] = line.shaped_rows();
  EXPECT_EQ(first, 0u);
  EXPECT_LT(end, 100u) << "only the rows near the view are shaped";
  ASSERT_EQ(line.row_count(), 750u);
  // Each row holds two words (14 bytes) of 10 px glyphs: the place of any offset follows from its row and column,
  // near the view and far from it, the line's end included.
  for (const std::size_t offset : {std::size_t{0}, std::size_t{15}, std::size_t{700}, std::size_t{9001}, text.size()}) {
    const std::size_t row = std::min(offset / 14, line.row_count() - 1);
    const auto at = line.position_for_index(offset, last, false);
    ASSERT_TRUE(at) << offset;
    EXPECT_EQ(*at, (ui::Point{10.0f * static_cast<float>(offset - 14 * row), 20.0f * static_cast<float>(row)}))
        << offset;
    const auto back = line.closest_index_for_position({at->x + 1, at->y + 10}, last);
    ASSERT_TRUE(back) << offset;
    EXPECT_EQ(back->index, offset);
  }
}

TEST(LongLine, TheCaretMovesAndClicksAtTheFarEndOfTheLineAsInItsStart) {
  EditorFixture f{ui::Size{200, 100}};
  f.focus();
  const std::string text = long_line();
  f.set_text(text);
  f.settle();
  // The caret after the 3rd glyph of the line's third last row, scrolled to; then a row down, two up.
  const std::size_t rows = (*f.state().last_layout->lines)[0].row_count();
  const std::size_t start = 14 * (rows - 3) + 3;
  f.select(start, start);
  f.run(state::move_down<kind::EditorMode>);
  f.settle();
  EXPECT_EQ(f.state().selections.active().head(), start + 14);
  f.run(state::move_up<kind::EditorMode>);
  f.run(state::move_up<kind::EditorMode>);
  f.settle();
  EXPECT_EQ(f.state().selections.active().head(), start - 14);
  // The shaped rows followed the caret to the end of the line, and the caret is drawn where its glyph is.
  const auto& line = (*f.state().last_layout->lines)[0];
  const auto [first, end] = line.shaped_rows();
  EXPECT_GT(first, 0u);
  EXPECT_EQ(end, rows);
  ASSERT_TRUE(f.state().last_layout->cursor_bounds);
  const ui::Bounds caret = *f.state().last_layout->cursor_bounds;
  EXPECT_FLOAT_EQ(caret.origin.x - f.state().last_layout->text_offset_x, 30.0f);
  // A click on the left half of the 6th glyph of the row below the caret's, and on the last row's end.
  const auto click = [&](float dx, float dy) {
    const float scroll_y = f.state().scroll_handle.offset().y;
    return state::resolve_mouse_position(f.state(), ui::Point{caret.origin.x + dx, caret.origin.y + scroll_y + dy})
        .offset;
  };
  EXPECT_EQ(click(20 + 1, 20 + 5), start - 14 + 14 + 2);
  EXPECT_EQ(click(20 + 1, 60 + 5), text.size() - 14 + 5);
}

}  // namespace long_line_test
}  // namespace base::input::element
