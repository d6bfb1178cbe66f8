#pragma once

// The indent guides of a code editor: one thin vertical stroke per indent level at the start of every visible
// line, on the line's first row; blank lines carry the guides of the line above.

#include <cstddef>
#include <optional>
#include <span>

#include "base/input/editor/display_map/line_layout.h"
#include "base/input/editor/indent.h"
#include "lib/rope/rope.h"
#include "ui/geometry.h"
#include "ui/scene/primitives.h"

namespace base::input::element {

struct IndentGuideLayout {
  indent::TabSize tab;
  float unit_width = 0;  // the width of one indent level (tab size spaces)
  float text_x = 0;      // where the text starts, right of the gutter
  float first_top = 0;   // content y of the first visible line
  float line_height = 0;
  ui::Point origin;  // the text origin in the window
};

// None when no line is indented, the tab size is 0, or the path cannot be built.
std::optional<ui::Path> indent_guides_path(const rope::Rope& text, std::span<const std::size_t> visible_lines,
                                           std::span<const display_map::text_wrapper::LineLayout> laid_out,
                                           const IndentGuideLayout& layout);

}  // namespace base::input::element
