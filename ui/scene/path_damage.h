#pragma once
// Where two fills of one outline differ. A filled outline paints each horizontal line of pixels from the edges
// that cross it, so where two outlines share every edge crossing a band of lines, they paint it alike: only the
// bands their differing edges reach need painting again (a highlight over many rows that changed in one row
// repaints that row, not all of them).

#include <vector>

#include "ui/geometry.h"

namespace ui {

struct Path;

// The bands, across both outlines' width, where filled `before` and `after` may paint differently; empty when
// they paint alike. Both must be filled (not stroked).
std::vector<Bounds> changed_fill_bands(const Path& before, const Path& after);

}  // namespace ui
