/*
 * Looks up laid-out lines by buffer row and turns text offsets into drawn points. Row lookup is a
 * binary search, so visible_rows must stay ascending, and its indexes must match those of lines;
 * the offset lookup instead walks the lines, adding up their heights.
 */
#include "base/input/editor/display_map/last_layout.h"

#include <algorithm>
#include <cmath>

namespace base::input::layout {

const display_map::text_wrapper::LineLayout* LastLayout::line(std::size_t row) const {
  const auto it = std::lower_bound(visible_rows.begin(), visible_rows.end(), row);
  if (it == visible_rows.end() || *it != row) return nullptr;
  const auto i = static_cast<std::size_t>(it - visible_rows.begin());
  return i < lines->size() ? &(*lines)[i] : nullptr;
}

const display_map::text_wrapper::LineLayout* LastLayout::current_line(std::size_t row, const rope::Rope& current,
                                                                      std::uint64_t version) const {
  const display_map::text_wrapper::LineLayout* laid_out = line(row);
  if (laid_out == nullptr || !text || version == text_version) return laid_out;
  // Shapes depend on the line's text alone: a line that an edit moved but did not change keeps its layout.
  const std::size_t length = text->line_len(row);
  // Lengths are compared first, so the byte comparison covers the same count in both texts. Each
  // side uses its own line start, since edits above may have shifted the line.
  return length == current.line_len(row) &&
                 text->same_bytes(text->line_start(row), current, current.line_start(row), length)
             ? laid_out
             : nullptr;
}

LinePosition LastLayout::line_and_position_for_offset(std::size_t offset) const {
  float y = first_line_top;
  const std::size_t n = std::min(lines->size(), row_start_offsets.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& laid_out = (*lines)[i];
    // An offset before this line's start clamps to column 0, which is how one above the first line
    // gets that line's start.
    const std::size_t column = offset > row_start_offsets[i] ? offset - row_start_offsets[i] : 0;
    if (const auto p = laid_out.position_for_index(column, *this, false)) {
      // With a line height of 20, a y of 40 inside the line is wrap row 2.
      const std::size_t row = line_height > 0 ? static_cast<std::size_t>(std::floor(p->y / line_height)) : 0;
      return {i, row, ui::Point{p->x + text_offset_x, y + p->y}};
    }
    y += laid_out.size(line_height).height;
  }
  return {};
}

}  // namespace base::input::layout
