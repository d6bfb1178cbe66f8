#include "base/input/editor/display_map/display_map.h"

#include <algorithm>

namespace base::input::display_map {

void DisplayMap::adjust_folds_for_edit(const rope::Rope& old_text, ByteRange edited, std::string_view inserted) {
  if (fold_map_.folded().empty() && fold_map_.candidates().empty()) return;
  const std::size_t first = old_text.offset_to_point(edited.start).row;
  const std::size_t last = old_text.offset_to_point(std::min(std::max(edited.start, edited.end), old_text.len())).row;
  const auto added = static_cast<std::ptrdiff_t>(std::count(inserted.begin(), inserted.end(), '\n'));
  fold_map_.adjust_folds_for_edit(first, last, added - static_cast<std::ptrdiff_t>(last - first));
}

void DisplayMap::on_text_changed(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len,
                                 text_wrapper::TextMeasurement& measurement) {
  wrapper().adjust_inline_metrics(edited, inserted_len);
  wrapper().update(new_text, edited, inserted_len, measurement);
  refresh_folds();
}

void DisplayMap::refresh_folds() {
  if (fold_map_.active()) {
    fold_map_.rebuild(wrapper());
  } else {
    fold_map_.mark_dirty(wrapper().row_count());
  }
}

void DisplayMap::toggle_fold(std::size_t line) {
  fold_map_.set_folded(line, !fold_map_.is_folded(line));
  refresh_folds();
}

DisplayPosition DisplayMap::buffer_pos_to_display_pos(std::size_t line, std::size_t column) const {
  const WrapPosition position = wrap_map_.buffer_pos_to_wrap_pos(line, column);
  if (const std::optional<std::size_t> row = fold_map_.display_row_of(position.row)) return {*row, position.column};
  return {fold_map_.nearest_visible_display_row(position.row), 0};
}

std::size_t DisplayMap::buffer_line_to_display_row(std::size_t line) const {
  const text_wrapper::RowRange rows = wrapper().buffer_line_to_wrap_row_range(line);
  if (const std::optional<std::size_t> first = fold_map_.first_visible_row(rows)) {
    return *fold_map_.display_row_of(*first);
  }
  return fold_map_.nearest_visible_display_row(rows.start);
}

std::optional<text_wrapper::RowRange> DisplayMap::buffer_line_to_display_row_range(std::size_t line) const {
  const text_wrapper::RowRange rows = wrapper().buffer_line_to_wrap_row_range(line);
  const std::optional<std::size_t> first = fold_map_.first_visible_row(rows);
  if (!first) return std::nullopt;
  return text_wrapper::RowRange{*fold_map_.display_row_of(*first),
                                *fold_map_.display_row_of(*fold_map_.last_visible_row(rows)) + 1};
}

std::size_t DisplayMap::display_row_to_buffer_line(std::size_t display_row) const {
  return wrapper().wrap_row_to_buffer_line(fold_map_.wrap_row_of(display_row));
}

}  // namespace base::input::display_map
