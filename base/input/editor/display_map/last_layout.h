#pragma once

// The layout of an input's last frame, kept by the input between frames: which buffer lines were laid out and
// where, with the metrics the text element used. Movement, pointer input and the operating system's text-input
// client read it to turn offsets into points and back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/input/editor/display_map/line_layout.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "ui/geometry.h"
#include "ui/style/text_style.h"

namespace base::input::layout {

// Buffer lines [start, end).
struct LineRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const LineRange&) const = default;
};

// Where an offset was drawn: the index of its laid-out line, the wrap row inside that line, and the point in
// input coordinates (x includes the text offset, y is measured from the first laid-out line's top).
struct LinePosition {
  std::size_t line = 0;
  std::size_t row = 0;
  std::optional<ui::Point> point;
  bool operator==(const LinePosition&) const = default;
};

// The active caret of the last frame as the input keeps it: the caret's and the element's window bounds, the
// frame's scroll offset clamped to the content, and the line height.
struct CaretRecord {
  ui::Bounds caret;
  ui::Bounds element;
  ui::Point scroll_offset;
  float line_height = 0;
  bool operator==(const CaretRecord&) const = default;
};

struct LastLayout {
  using Lines = std::vector<display_map::text_wrapper::LineLayout>;

  std::vector<std::size_t> visible_rows;       // buffer lines laid out, ascending
  std::vector<std::size_t> row_start_offsets;  // display-text offset where each of them starts
  std::shared_ptr<const Lines> lines = std::make_shared<const Lines>();  // parallel to visible_rows; shared
  std::optional<float> wrap_width;
  LineRange visible_line_range;
  ByteRange visible_range;                  // from the first visible line's start to the last one's end
  std::optional<ui::Bounds> cursor_bounds;  // the active caret
  float first_line_top = 0;                 // content y of the first laid-out line
  float line_height = 0;
  float text_offset_x = 0;  // the gutter width: where text starts inside the text bounds
  float space_width = 0;    // the column width of the line layouts
  float element_width = 0;  // the alignment width of the line layouts
  bool wrapping_indent = false;
  ui::TextAlign text_align = ui::TextAlign::Left;
  // The input's text as the frame laid it out, with its version and wrap row count; none in a layout made without
  // them, which is taken as current. Edits before the next frame change the text but not these.
  std::optional<rope::Rope> text;
  std::uint64_t text_version = 0;
  std::optional<std::size_t> wrap_rows;

  // The laid-out line of a buffer line; none for a line that was not laid out.
  const display_map::text_wrapper::LineLayout* line(std::size_t row) const;
  // The same for buffer line `row` of `current` (at `version`): none when the line no longer holds the text it was
  // laid out from, so that nothing measures the current text on the shapes of another.
  const display_map::text_wrapper::LineLayout* current_line(std::size_t row, const rope::Rope& current,
                                                            std::uint64_t version) const;
  // Where `offset` was drawn. An offset above the first laid-out line answers that line's start; one below the
  // last answers no point.
  LinePosition line_and_position_for_offset(std::size_t offset) const;
};

}  // namespace base::input::layout
