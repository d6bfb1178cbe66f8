#pragma once

// Byte ranges of the laid-out text as shapes: the rows a range covers, the outline of those rows, and the filled
// polygon that selections, search matches and range decorations are drawn with.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "ui/geometry.h"
#include "ui/scene/primitives.h"

namespace base::input::element {

// One row of a range in content coordinates: (left, top), (right, top), (right, bottom), (left, bottom).
using CornerQuad = std::array<ui::Point, 4>;

// The stretches of [start, end) clipped to the laid-out text, row by row and left to right in a row: one a row,
// or one for each run of one direction the range crosses in a row; none when nothing of it is laid out. A range
// that goes on past a line's end covers one more space width past its end edge.
std::optional<std::vector<CornerQuad>> layout_range_corners(std::size_t start, std::size_t end,
                                                            const layout::LastLayout& layout);

// The outline of rows stacked top to bottom, as a closed list of points; `rows` must not be empty.
std::vector<ui::Point> frame_outline_points(std::span<const CornerQuad> rows);

// The range as a filled path in window coordinates, placed at the text origin: one polygon over the rows it
// covers, and one more for each further stretch of a row it crosses in both directions; none when nothing of it
// is laid out.
std::optional<ui::Path> layout_match_range(std::size_t start, std::size_t end, const layout::LastLayout& layout,
                                           ui::Point origin);

// The outline of a range's rows widened by 1 px on each side, moved by `shift`, as a stroke one device pixel wide
// (at least) laid on device pixel centres at `scale`, its left and right edges kept inside `mask`.
std::optional<ui::Path> frame_path(std::vector<CornerQuad> rows, ui::Point shift, float scale, ui::Bounds mask);

}  // namespace base::input::element
