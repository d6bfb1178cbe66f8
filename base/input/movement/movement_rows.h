#pragma once

// Display rows as caret motion counts them: the wrap rows that no fold hides, renumbered from 0. While nothing is
// folded they are the wrap rows themselves.

#include <cstddef>
#include <optional>

#include "base/input/editor/display_map/display_map.h"

namespace base::input::movement {

using DisplayMap = display_map::DisplayMap;

// The display row of a wrap row; a row hidden inside a fold gives the nearest visible row above it.
inline std::size_t display_row_of(const DisplayMap& map, std::size_t wrap_row) {
  const auto& folds = map.fold_map();
  if (!folds.active()) return wrap_row;
  if (const std::optional<std::size_t> row = folds.display_row_of(wrap_row)) return *row;
  return folds.nearest_visible_display_row(wrap_row);
}

// The wrap row shown on a display row.
inline std::size_t wrap_row_of(const DisplayMap& map, std::size_t display_row) {
  return map.fold_map().active() ? map.fold_map().wrap_row_of(display_row) : display_row;
}

inline std::size_t display_row_count(const DisplayMap& map) {
  return map.fold_map().active() ? map.fold_map().display_row_count() : map.wrapper().row_count();
}

// Whether a fold hides the whole buffer line.
inline bool is_line_hidden(const DisplayMap& map, std::size_t line) {
  return map.fold_map().active() && !map.buffer_line_to_display_row_range(line).has_value();
}

// The display row of an offset, at a soft-wrap boundary on the upper row when `upstream`.
inline std::size_t display_row_of_offset(const DisplayMap& map, std::size_t offset, bool upstream) {
  return display_row_of(map, map.wrapper().offset_to_display_point_with_affinity(offset, upstream).row);
}

}  // namespace base::input::movement
