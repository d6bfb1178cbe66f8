#pragma once

// What the text element's prepaint hands to its paint for one frame.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "ui/element/element.h"
#include "ui/element/hitbox.h"
#include "ui/geometry.h"
#include "ui/scene/primitives.h"
#include "ui/style/color.h"
#include "ui/text/shaped_line.h"

namespace base::input::element {

// One caret: x includes the horizontal scroll offset, y does not (paint adds the vertical one).
struct CaretRect {
  ui::Bounds bounds;
  bool active = false;
  bool operator==(const CaretRect&) const = default;
};

// The chevron of a line that starts a fold, placed in the gutter.
struct FoldIcon {
  std::size_t line = 0;
  bool folded = false;
  ui::AnyElement element;
};

struct PrepaintState {
  std::optional<std::size_t> cursor_line;  // buffer line of the active caret
  layout::LastLayout last_layout;
  std::vector<ui::AnyElement> token_elements;  // the chips in view, placed
  std::vector<CaretRect> cursors;
  std::vector<ui::Path> selection_paths;
  std::vector<std::pair<ui::Path, bool>> search_match_paths;  // true for the current match
  std::vector<std::pair<ui::Path, ui::Hsla>> range_decoration_paths;
  std::vector<std::pair<ui::Path, ui::Hsla>> range_decoration_frame_paths;
  std::vector<std::pair<ui::Path, ui::Hsla>> document_colour_paths;
  // The range whose hover information is shown.
  std::optional<ui::Path> hover_highlight_path;
  // The hovered definition link, where the pointer becomes a pointing hand.
  std::optional<ui::HitboxId> hover_definition_hitbox;
  // The inline completion's ghost text: its first line after the caret, the others below the caret's line.
  std::optional<ui::ShapedLine> inline_completion_first_line;
  std::vector<ui::ShapedLine> inline_completion_lines;
  float inline_completion_height = 0;
  std::optional<std::vector<std::vector<ui::ShapedLine>>> line_numbers;  // per visible line, one per row
  std::optional<ui::Path> indent_guides_path;
  std::vector<FoldIcon> fold_icons;
  ui::HitboxId gutter_hitbox;
  ui::HitboxId text_hitbox;
  ui::Size scroll_size;
  ui::Point scroll_offset;
  ui::Bounds text_bounds;  // the element bounds moved by the scroll offset
};

}  // namespace base::input::element
