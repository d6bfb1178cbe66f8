#include "base/input/editor/display_map/line_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "ui/text/monospace_text_system.h"
#include "ui/text/text_system.h"

namespace base::input::display_map::text_wrapper {
namespace {

using inline_line::InputLine;
using inline_line::Segment;
using layout::LastLayout;

constexpr float LINE_HEIGHT = 20;

// Every grapheme is 10 px wide.
class LineLayoutTest : public ::testing::Test {
 protected:
  ui::ShapedLine shape(std::string_view text) {
    ui::TextRun run;
    run.len = text.size();
    run.font = ui::Font::named("Mono");
    return text_system_.shape_line(text, 16, std::span(&run, 1));
  }

  // One line of the given rows, continuation rows indented by `indent` px.
  LineLayout line(const std::vector<std::string>& rows, float indent = 0) {
    std::vector<ui::ShapedLine> shaped;
    for (const std::string& row : rows) shaped.push_back(shape(row));
    LineLayout line = LineLayout().lines(std::move(shaped));
    line.wrap_indent_x = indent;
    return line;
  }

  static LastLayout metrics(ui::TextAlign align = ui::TextAlign::Left, float element_width = 300, float column = 10) {
    LastLayout layout;
    layout.line_height = LINE_HEIGHT;
    layout.text_align = align;
    layout.element_width = element_width;
    layout.space_width = column;
    return layout;
  }

  ui::TextSystem text_system_{std::make_shared<ui::MonospaceTextSystem>(10)};
};

TEST_F(LineLayoutTest, PositionsAtSoftWrapBoundaryFollowTheAffinity) {
  const LineLayout wrapped = line({"hello ", "world"}, 15);  // 11 bytes in rows of 6 and 5
  const LastLayout layout = metrics();
  struct Case {
    std::size_t index;
    bool upstream;
    std::optional<ui::Point> expected;
  };
  const Case cases[] = {
      {0, false, ui::Point{0, 0}},
      {6, true, ui::Point{60, 0}},             // the end of row 0
      {6, false, ui::Point{15, LINE_HEIGHT}},  // the start of row 1, at the wrap indent
      {11, true, ui::Point{65, LINE_HEIGHT}},  // the line's end is on the last row either way
      {11, false, ui::Point{65, LINE_HEIGHT}},
      {12, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapped.position_for_index(c.index, layout, c.upstream), c.expected)
        << c.index << (c.upstream ? " upstream" : "");
  }
  EXPECT_EQ(wrapped.size(LINE_HEIGHT), (ui::Size{65, 2 * LINE_HEIGHT}));
}

TEST_F(LineLayoutTest, HitTestingOfWrappedRows) {
  const LineLayout wrapped = line({"hello ", "world"}, 15);
  const LastLayout layout = metrics();
  struct Case {
    ui::Point point;
    std::optional<ClosestIndex> closest;
    std::optional<std::size_t> under;
  };
  const Case cases[] = {
      {{14, 5}, ClosestIndex{1, false}, 1},             // right half of "h" rounds up
      {{200, 5}, ClosestIndex{6, true}, std::nullopt},  // right of row 0: its end, before the next row
      {{200, 25}, ClosestIndex{11, false}, std::nullopt},
      {{16, 25}, ClosestIndex{6, false}, 6},  // row 1 starts after the indent
      {{36, 25}, ClosestIndex{8, false}, 8},
      {{5, -1}, std::nullopt, std::nullopt},  // above the first row
      {{5, 40}, std::nullopt, std::nullopt},  // below the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapped.closest_index_for_position(c.point, layout), c.closest) << c.point.x << "," << c.point.y;
    EXPECT_EQ(wrapped.index_for_position(c.point, layout), c.under) << c.point.x << "," << c.point.y;
  }
}

TEST_F(LineLayoutTest, ClosestIndexForAnXWalksTheRows) {
  const LineLayout wrapped = line({"hello ", "world"}, 15);
  const LastLayout layout = metrics();
  EXPECT_EQ(wrapped.closest_index_for_x(26, layout), 3u);
  EXPECT_EQ(wrapped.closest_index_for_x(70, layout), 11u);  // past row 0: row 1 reaches 65, so its end
  EXPECT_EQ(wrapped.closest_index_for_x(64, layout), 11u);
  EXPECT_EQ(wrapped.closest_index_for_x(500, layout), 11u);
  EXPECT_EQ(line({"abc"}).closest_index_for_x(500, layout), 3u);
  EXPECT_EQ(LineLayout().closest_index_for_x(5, layout), 0u);
}

TEST_F(LineLayoutTest, ColumnsPastTheLineEnd) {
  const LineLayout wrapped = line({"hello ", "world"});  // last row 50 px wide
  struct Case {
    ui::Point point;
    float column;
    std::size_t expected;
  };
  const Case cases[] = {
      {{70, 25}, 8, 3},  // 20 px past: 2.5 rounds away from zero
      {{62, 25}, 8, 2},  // 12 px: 1.5 → 2
      {{40, 25}, 8, 0},  // inside the row
      {{200, 5}, 8, 0},  // a row that is not the last
      {{70, 45}, 8, 0},  // below the rows
      {{70, 25}, 0, 0},  // no column width
      {{70, 25}, -4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapped.columns_past_line_end(c.point, metrics(ui::TextAlign::Left, 300, c.column)), c.expected)
        << c.point.x << "," << c.point.y << " column " << c.column;
  }
}

TEST_F(LineLayoutTest, ChipSlotsAreAtomic) {
  // "ab" then a chip over bytes 3..10 (40 px) after "c", then "de".
  std::vector<Segment> segments;
  segments.push_back({shape("abc"), 0, 3, 0, 30});
  segments.push_back({std::nullopt, 3, 10, 30, 40});
  segments.push_back({shape("de"), 10, 12, 70, 20});
  const InputLine row = InputLine::segments(SharedString("abc[token]de"), std::move(segments), 12, 90);
  EXPECT_EQ(row.x_for_index(2), 20);
  EXPECT_EQ(row.x_for_index(3), 30);   // the chip's left edge
  EXPECT_EQ(row.x_for_index(5), 70);   // inside the chip: after it
  EXPECT_EQ(row.x_for_index(10), 70);  // the chip's end: its right edge
  EXPECT_EQ(row.x_for_index(12), 90);
  EXPECT_EQ(row.closest_index_for_x(45), 3u);   // left half of the chip
  EXPECT_EQ(row.closest_index_for_x(55), 10u);  // right half
  EXPECT_EQ(row.closest_index_for_x(86), 12u);
  EXPECT_EQ(row.index_for_x(-0.0f), std::nullopt);
  EXPECT_EQ(row.index_for_x(91), std::nullopt);
  EXPECT_EQ(row.index_for_x(0), 0u);

  const LineLayout chipped = LineLayout().inline_lines({row});
  EXPECT_EQ(chipped.len, 12u);
  EXPECT_EQ(chipped.width, 90);
  EXPECT_EQ(chipped.position_for_index(5, metrics(), false), (ui::Point{70, 0}));
}

TEST_F(LineLayoutTest, AlignmentShiftsEveryX) {
  const LineLayout narrow = line({"0123456789"});                        // 100 px
  const LineLayout wide = line({"0123456789012345678901234567890123"});  // 340 px
  struct Case {
    ui::TextAlign align;
    const LineLayout* line;
    float shift;
  };
  const Case cases[] = {
      {ui::TextAlign::Left, &narrow, 0},
      {ui::TextAlign::Center, &narrow, 100},
      {ui::TextAlign::Right, &narrow, 200},
      {ui::TextAlign::Right, &wide, 0},
  };
  for (const Case& c : cases) {
    const LastLayout layout = metrics(c.align, 300);
    EXPECT_EQ(c.line->position_for_index(2, layout, false), (ui::Point{c.shift + 20, 0}));
    EXPECT_EQ(c.line->closest_index_for_position({c.shift + 21, 5}, layout), (ClosestIndex{2, false}));
    EXPECT_EQ(c.line->index_for_position({c.shift + 21, 5}, layout), 2u);
  }
}

TEST_F(LineLayoutTest, Utf8IndicesAreBytes) {
  const LineLayout utf8 = line({"héllo wörld 😀!"});
  const LastLayout layout = metrics();
  // Graphemes are 10 px each; é and ö take two bytes and the emoji four.
  EXPECT_EQ(utf8.position_for_index(3, layout, false), (ui::Point{20, 0}));    // after "hé"
  EXPECT_EQ(utf8.position_for_index(18, layout, false), (ui::Point{130, 0}));  // after the emoji
  EXPECT_EQ(utf8.closest_index_for_position({126, 5}, layout), (ClosestIndex{18, false}));
  EXPECT_EQ(utf8.closest_index_for_position({116, 5}, layout), (ClosestIndex{14, false}));
  EXPECT_EQ(utf8.index_for_position({25, 5}, layout), 3u);
}

TEST_F(LineLayoutTest, WhitespaceMarks) {
  layout::WhitespaceIndicators indicators{shape("•"), shape("→")};
  const LineLayout marked = LineLayout().lines({shape("a b"), shape("\tc")}).with_whitespaces(indicators);
  ASSERT_EQ(marked.whitespace_marks.size(), 2u);
  const WhitespaceMark space = marked.whitespace_marks[0];
  EXPECT_EQ(space.row, 0u);
  EXPECT_FALSE(space.is_tab);
  EXPECT_EQ(space.x, 10);  // centred in the space at 10..20 with a 10 px mark
  const WhitespaceMark tab = marked.whitespace_marks[1];
  EXPECT_EQ(tab.row, 1u);
  EXPECT_TRUE(tab.is_tab);
  EXPECT_EQ(tab.x, 0);  // the tab's left edge
  EXPECT_TRUE(LineLayout().lines({shape("a b")}).with_whitespaces(std::nullopt).whitespace_marks.empty());
}

TEST_F(LineLayoutTest, LastLayoutFindsLinesAndPositions) {
  LastLayout layout = metrics();
  layout.visible_rows = {3, 4, 5};
  layout.row_start_offsets = {20, 32, 40};
  layout.first_line_top = 60;
  layout.text_offset_x = 6;
  layout.lines = std::make_shared<const LastLayout::Lines>(
      LastLayout::Lines{line({"hello ", "world"}), line({"abcdefg"}), line({"xyz"})});

  EXPECT_EQ(layout.line(2), nullptr);
  EXPECT_EQ(layout.line(4), &(*layout.lines)[1]);
  EXPECT_EQ(layout.line(6), nullptr);

  using layout::LinePosition;
  struct Case {
    std::size_t offset;
    LinePosition expected;
  };
  const Case cases[] = {
      {0, {0, 0, ui::Point{6, 60}}},  // above the laid-out lines: the first line's start
      {23, {0, 0, ui::Point{36, 60}}},  {26, {0, 1, ui::Point{6, 80}}},  // the wrap boundary shows on the later row
      {34, {1, 0, ui::Point{26, 100}}},                                  // line 4 starts below the two rows of line 3
      {43, {2, 0, ui::Point{36, 120}}}, {44, {}},                        // below the laid-out lines
  };
  for (const Case& c : cases) EXPECT_EQ(layout.line_and_position_for_offset(c.offset), c.expected) << c.offset;

  const LastLayout copy = layout;
  EXPECT_EQ(copy.lines, layout.lines);  // copies share the lines
}

}  // namespace
}  // namespace base::input::display_map::text_wrapper
