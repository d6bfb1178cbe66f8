#pragma once

// Keeps the soft-wrap index in step with the text it wraps: whatever changed since the index last saw the text is
// found as one edited range and re-wrapped, folds first.

#include "base/input/editor/display_map/display_map.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "lib/rope/rope.h"

namespace base::input::element {

// Does nothing when the index already wraps `text`.
void sync_display_map(display_map::DisplayMap& map, const rope::Rope& text,
                      display_map::text_wrapper::TextMeasurement& measurement);

}  // namespace base::input::element
