/*
 * Turns buffer positions into byte offsets that the text wrapper can place in wrap rows, and
 * counts a line's visible wrap rows through the fold map.
 */
#include "base/input/editor/display_map/wrap_map.h"

#include <algorithm>

namespace base::input::display_map {

WrapPosition WrapMap::buffer_pos_to_wrap_pos(std::size_t line, std::size_t column) const {
  const rope::Rope& text = wrapper_.text();
  // Clamped before the line's start and length are read; the subtraction relies on a line count of
  // at least one.
  line = std::min(line, text.line_count() - 1);
  const std::size_t offset = text.line_start(line) + std::min(column, text.line_len(line));
  const text_wrapper::DisplayPoint point = wrapper_.offset_to_display_point_with_affinity(offset, false);
  return {point.row, point.column};
}

std::size_t WrapMap::visible_wrap_row_count_for_line(std::size_t line, const FoldMap& folds) const {
  return folds.visible_row_count(wrapper_.buffer_line_to_wrap_row_range(line));
}

}  // namespace base::input::display_map
