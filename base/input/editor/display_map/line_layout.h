#pragma once

// One buffer line as the text element laid it out for a frame: its wrap rows, the marks that show spaces and tabs,
// and the geometry that turns a byte index into a point and back. Indices are byte offsets from the line's start;
// points are relative to the line's origin (x from the left edge of the text area, y from the top of its first
// row). Every query takes the frame's last layout for its line height, alignment, alignment width and column
// width.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "base/shared_string.h"
#include "ui/geometry.h"
#include "ui/scene/scene.h"
#include "ui/style/text_style.h"
#include "ui/text/shaped_line.h"

namespace base::input::layout {

struct LastLayout;

// The shaped mark glyphs drawn over spaces and tabs.
struct WhitespaceIndicators {
  ui::ShapedLine space;
  ui::ShapedLine tab;
};

}  // namespace base::input::layout

namespace base::input::display_map::inline_line {

// A piece of a row cut at inline tokens: shaped text, or a slot of fixed width that a token chip covers.
struct Segment {
  std::optional<ui::ShapedLine> text;  // absent: a chip slot, which has no glyphs
  std::size_t start = 0;               // first byte in the row
  std::size_t end = 0;                 // one past the last byte
  float x = 0;                         // left edge in the row
  float width = 0;

  bool is_chip() const { return !text.has_value(); }
};

// How a row was shaped: one shaped line for the whole row, or text pieces and chip slots.
using Content = std::variant<ui::ShapedLine, std::vector<Segment>>;

// One wrap row.
struct InputLine {
  SharedString text;
  Content content;
  std::size_t len = 0;
  float width = 0;

  static InputLine shaped(ui::ShapedLine line);
  static InputLine segments(SharedString text, std::vector<Segment> segments, std::size_t len, float width);

  // The x of the first glyph at or after `index`; the row width when there is none. An index inside or at the
  // end of a chip slot sits after the chip.
  float x_for_index(std::size_t index) const;
  // Where the caret at `index` is drawn: x_for_index, but the row's end where its end caret stands (at the left
  // edge of a right-to-left row that ends in right-to-left text).
  float caret_x(std::size_t index) const;
  // Where the bytes [start, end) of the row show, left to right: a stretch for each run of one direction they
  // cross (ui::LineLayout::spans); chips whole.
  std::vector<ui::XSpan> spans(std::size_t start, std::size_t end) const;
  // Whether the row starts at its right edge.
  bool right_to_left() const;
  // The index under `x`; absent outside the row's text.
  std::optional<std::size_t> index_for_x(float x) const;
  // The index nearest to `x` within the row.
  std::size_t closest_index_for_x(float x) const;
  // Paints the row's text backgrounds (`background`) or its text with its top-left at `origin`.
  void paint_pass(ui::TextAlign align, std::optional<float> align_width, bool background, ui::Scene& scene,
                  ui::Point origin, float line_height) const;
};

}  // namespace base::input::display_map::inline_line

namespace base::input::display_map::text_wrapper {

// Where one space or tab mark is drawn: in row coordinates, without indent and alignment.
struct WhitespaceMark {
  std::size_t row = 0;
  float x = 0;
  bool is_tab = false;
};

// The nearest index to a point and whether it ends a row that is not the line's last (the caller then prefers
// the end of that row over the start of the next).
struct ClosestIndex {
  std::size_t index = 0;
  bool at_row_end = false;
  bool operator==(const ClosestIndex&) const = default;
};

class LineLayout {
 public:
  using InputLine = inline_line::InputLine;
  // Shapes row `k` of the line, for a row the frame did not shape.
  using RowShaper = std::function<InputLine(std::size_t k)>;

  // ---- builders
  // One shaped row per shaped line.
  LineLayout lines(std::vector<ui::ShapedLine> shaped) &&;
  // A line of which the frame shaped only the rows [first, first + shaped.size()), those near the view: a paragraph
  // of thousands of rows costs a frame what shows. `row_ends` holds where each of the line's rows ends; any other
  // row is shaped by `shaper` when a query reaches it, once.
  LineLayout partial(std::vector<ui::ShapedLine> shaped, std::size_t first, std::vector<std::size_t> row_ends,
                     RowShaper shaper) &&;
  // The rows as they are.
  LineLayout inline_lines(std::vector<InputLine> rows) &&;
  // Keeps the indicators and, when there are any, puts a mark on every space and tab of every row.
  LineLayout with_whitespaces(std::optional<layout::WhitespaceIndicators> indicators) &&;

  // ---- rows; a single row is kept without a separate allocation
  std::size_t row_count() const { return row_count_; }
  // Row `k`, shaped now when the frame left it out.
  const InputLine& row(std::size_t k) const {
    if (k < first_shaped_ || k - first_shaped_ >= shaped_count()) return lazy_row(k);
    return k == first_shaped_ ? *first_row_ : more_rows_[k - first_shaped_ - 1];
  }
  // The rows [first, end) the frame shaped: all of them but in a line laid out in part.
  std::pair<std::size_t, std::size_t> shaped_rows() const { return {first_shaped_, first_shaped_ + shaped_count()}; }
  // The bytes of the rows before row `k`.
  std::size_t len_before(std::size_t k) const { return k == 0 || row_ends_.empty() ? 0 : row_ends_[k - 1]; }
  // The first row that ends at or after `index` (the last row for an index past the line).
  std::size_t first_row_reaching(std::size_t index) const;

  // ---- queries
  // The widest shaped row (continuation rows with their indent) and the rows' total height.
  ui::Size size(float line_height) const;
  // The point of `index` in its row: at a row boundary the earlier row when `upstream`, else the later one;
  // the line's end is always on the last row. Absent when no row holds the index.
  std::optional<ui::Point> position_for_index(std::size_t index, const layout::LastLayout& layout, bool upstream) const;
  // The index under a point; absent above or below the rows or outside a row's text.
  std::optional<std::size_t> index_for_position(ui::Point point, const layout::LastLayout& layout) const;
  // The index nearest to a point within the row at its y; absent above or below the rows.
  std::optional<ClosestIndex> closest_index_for_position(ui::Point point, const layout::LastLayout& layout) const;
  // The index nearest to an x, for a one-line input where y does not count.
  std::size_t closest_index_for_x(float x, const layout::LastLayout& layout) const;
  // How many columns a point lies right of the end of the line's last row (0 inside it or on another row).
  std::size_t columns_past_line_end(ui::Point point, const layout::LastLayout& layout) const;

  // Paints the rows' text and then the marks (the background pass is the text element's). Rows wholly above `top`
  // or below `bottom` (window y, the edges of what shows) are left out: a paragraph of thousands of rows paints
  // the few in view.
  void paint(ui::Scene& scene, ui::Point origin, float line_height, ui::TextAlign align,
             std::optional<float> align_width, float top, float bottom) const;
  // The shaped rows [first, end) that reach into the band from `top` to `bottom` when the line is painted at `y`.
  std::pair<std::size_t, std::size_t> rows_within(float y, float line_height, float top, float bottom) const;

  std::vector<WhitespaceMark> whitespace_marks;
  std::optional<layout::WhitespaceIndicators> whitespace_indicators;
  std::size_t len = 0;
  float wrap_indent_x = 0;  // x offset of every row after the first
  float width = 0;          // the widest shaped row, without the indent
  bool has_backgrounds = false;

 private:
  void set_rows(std::vector<InputLine> rows);
  // How far alignment moves the line's rows.
  float alignment_offset(const layout::LastLayout& layout) const;
  // The row whose band holds `y`.
  std::optional<std::size_t> row_at(float y, float line_height) const;
  float indent_of(std::size_t row) const { return row == 0 ? 0 : wrap_indent_x; }
  std::size_t shaped_count() const { return first_row_ ? 1 + more_rows_.size() : 0; }
  // The byte length of row `k`, read from the row ends without shaping the row.
  std::size_t row_len(std::size_t k) const { return row_ends_.empty() ? len : row_ends_[k] - len_before(k); }
  const InputLine& lazy_row(std::size_t k) const;

  // The shaped rows, from row first_shaped_ on.
  std::optional<InputLine> first_row_;
  std::vector<InputLine> more_rows_;
  std::size_t first_shaped_ = 0;
  std::size_t row_count_ = 0;
  // Where each row ends in the line, when it has more than one: row lookups by byte are a search, not a walk.
  std::vector<std::size_t> row_ends_;
  // The rows left out of the frame, shaped as queries reach them; shared by the copies of the layout.
  std::shared_ptr<const RowShaper> shaper_;
  std::shared_ptr<std::map<std::size_t, InputLine>> lazy_rows_;
};

}  // namespace base::input::display_map::text_wrapper
