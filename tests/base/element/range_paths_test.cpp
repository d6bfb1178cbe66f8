/*
 * Turns byte ranges of a hand-built layout into selection rectangles, and rows of rectangles into
 * outlines and stroked frames. The fixture shapes rows with a fixed glyph width and packs them
 * into a LastLayout, so each expected coordinate can be worked out by counting glyphs. The range
 * tests go through that layout; the outline and frame tests pass corner quads directly and need
 * none.
 */
#include "base/input/element/range_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/text/monospace_text_system.h"
#include "ui/text/text_system.h"

namespace base::input::element {
namespace {

using display_map::text_wrapper::LineLayout;

// Glyphs of 10 px, rows of 20 px, a space 10 px wide.
class RangePathsTest : public ::testing::Test {
 protected:
  LineLayout line(const std::vector<std::string>& rows, float indent = 0) {
    std::vector<ui::ShapedLine> shaped;
    for (const std::string& row : rows) {
      ui::TextRun run;
      run.len = row.size();
      shaped.push_back(text_system_.shape_line(row, 16, std::span(&run, 1)));
    }
    LineLayout laid_out = LineLayout().lines(std::move(shaped));
    laid_out.wrap_indent_x = indent;
    return laid_out;
  }

  // Lines laid out from byte 0, each followed by a line break.
  layout::LastLayout layout_of(std::vector<LineLayout> lines) {
    layout::LastLayout layout;
    // A running byte offset: each line adds its length plus one for its break, so "abcdef", "" and
    // "ghij" start at 0, 7 and 8.
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      layout.visible_rows.push_back(i);
      layout.row_start_offsets.push_back(start);
      start += lines[i].len + 1;
    }
    // Takes back the break counted after the last line, 13 - 1 = 12 in the three-line case. With
    // no lines at all the subtraction would wrap around, so pass at least one.
    layout.visible_range = {0, start - 1};
    layout.lines = std::make_shared<const layout::LastLayout::Lines>(std::move(lines));
    layout.line_height = 20;
    layout.space_width = 10;
    layout.element_width = 300;
    return layout;
  }

  ui::TextSystem text_system_{std::make_shared<ui::MonospaceTextSystem>(10)};
};

struct Rect {
  float left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

std::vector<Rect> rects(const std::optional<std::vector<CornerQuad>>& quads) {
  std::vector<Rect> out;
  if (quads) {
    // Corners run clockwise from the top left, so 0 and 2 are opposite and enough for an upright
    // rectangle. An absent result and an empty list both come out empty here.
    for (const CornerQuad& q : *quads) out.push_back({q[0].x, q[0].y, q[2].x, q[2].y});
  }
  return out;
}

TEST_F(RangePathsTest, RowsOfARange) {
  // "abcdef" (0..6), "" (7..7), "ghij" (8..12).
  const layout::LastLayout layout = layout_of({line({"abcdef"}), line({""}), line({"ghij"})});
  struct Case {
    std::size_t start, end;
    std::vector<Rect> expected;
  };
  const Case cases[] = {
      {2, 2, {}},                                                    // empty
      {2, 6, {{20, 0, 60, 20}}},                                     // ends at the line's end: no extension
      {2, 7, {{20, 0, 70, 20}}},                                     // takes the line break: one space more
      {2, 10, {{20, 0, 70, 20}, {0, 20, 10, 40}, {0, 40, 20, 60}}},  // the empty line shows one space
      {100, 200, {}},                                                // outside the laid-out text
  };
  for (const Case& c : cases) EXPECT_EQ(rects(layout_range_corners(c.start, c.end, layout)), c.expected) << c.start;
}

TEST_F(RangePathsTest, WrappedAndCentredRows) {
  // A line of rows "hello " and "world" with continuation rows indented 15 px.
  layout::LastLayout layout = layout_of({line({"hello ", "world"}, 15)});
  // Byte 9 is three glyphs into "world", which starts at byte 6: 15 + 30 = 45. The first row ends
  // at 60 with no extra space, because a soft wrap is not a line break.
  EXPECT_EQ(rects(layout_range_corners(2, 9, layout)), (std::vector<Rect>{{20, 0, 60, 20}, {15, 20, 45, 40}}));
  layout.text_align = ui::TextAlign::Center;  // the line is 60 wide: 120 px of free width on each side
  EXPECT_EQ(rects(layout_range_corners(0, 2, layout)), (std::vector<Rect>{{120, 0, 140, 20}}));
}

TEST_F(RangePathsTest, OutlineStepsBetweenRowEdges) {
  const std::vector<CornerQuad> rows{
      CornerQuad{ui::Point{20, 0}, {70, 0}, {70, 20}, {20, 20}},
      CornerQuad{ui::Point{0, 20}, {40, 20}, {40, 40}, {0, 40}},
  };
  // Down the right edges, then up the left ones, back to the first point. The row edges differ, so
  // there is a horizontal step at y 20 on each side: 70 to 40, then 0 to 20.
  const std::vector<ui::Point> expected{{20, 0}, {70, 0}, {70, 20}, {40, 20}, {40, 40},
                                        {0, 40}, {0, 20}, {20, 20}, {20, 0}};
  EXPECT_EQ(frame_outline_points(rows), expected);
  const std::vector<ui::Point> single{{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}};
  EXPECT_EQ(frame_outline_points(std::vector<CornerQuad>{{ui::Point{0, 0}, {10, 0}, {10, 20}, {0, 20}}}), single);
}

TEST_F(RangePathsTest, FramesLieOnDevicePixels) {
  const std::vector<CornerQuad> rows{CornerQuad{ui::Point{10, 0}, {30, 0}, {30, 20}, {10, 20}}};
  const ui::Bounds mask{{0, 0}, {200, 100}};
  struct Case {
    float scale;
    float width;
    float left;  // the widened left edge, snapped
  };
  // Strokes are 1, 2 and 1 device pixels wide. An odd width is centred on a half device pixel, an
  // even one on a whole pixel, so both edges fall on the grid. At scale 1.5, 9 becomes 13.5 device
  // pixels, already a half, and stays 9.
  const Case cases[] = {{1, 1, 9.5f}, {2, 1, 9}, {1.5f, 1 / 1.5f, (std::round(9 * 1.5f - 0.5f) + 0.5f) / 1.5f}};
  for (const Case& c : cases) {
    const auto path = frame_path(rows, {0, 0}, c.scale, mask);
    ASSERT_TRUE(path);
    EXPECT_FLOAT_EQ(path->stroke->width, c.width) << c.scale;
    EXPECT_FLOAT_EQ(path->contours.at(0).front().x, c.left) << c.scale;
  }
  // Kept inside the content mask.
  const auto clamped = frame_path(rows, {-50, 0}, 1, mask);
  ASSERT_TRUE(clamped);
  // The offset carries the left edge far outside the mask; it stops half a stroke inside x 0, so
  // the full stroke width remains visible.
  EXPECT_FLOAT_EQ(clamped->contours.at(0).front().x, 0.5f);
}

}  // namespace
}  // namespace base::input::element
