#pragma once

// Which buffer lines a frame lays out: those the viewport touches and up to two below it.

#include <cstddef>
#include <vector>

#include "base/input/editor/display_map/display_map.h"

namespace base::input::element {

struct VisibleRange {
  std::vector<std::size_t> lines;  // ascending, every one with a visible row
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive
  float top = 0;        // content y of the first listed line
  bool operator==(const VisibleRange&) const = default;
};

// `scroll_y` is the vertical scroll offset (zero or negative); the auto-grow layout clamps it to its content. Rows
// show `above` px over the viewport and `below` px under it too (the owner's padding, which the rows scroll through).
VisibleRange calculate_visible_range(const display_map::DisplayMap& map, float scroll_y, bool auto_grow,
                                     float line_height, float viewport_height, float above, float below);

// The scroll offset, from `scroll_y`, at which every line in view and within a screen above and below it has its rows
// measured: those lines are measured (and those that come near the view as they are), what the view shows kept in
// place; a page's motion lands on measured rows. The rows measured above the wrapper's anchor since it was set
// (between frames) move the offset by as much; a view at the end of the text stays at its end, `bottom_space` below
// the last row. The first line in view becomes the anchor.
float scroll_onto_measured_rows(const display_map::DisplayMap& map, float scroll_y, bool auto_grow, float line_height,
                                float viewport_height, float above, float below, float bottom_space);

}  // namespace base::input::element
