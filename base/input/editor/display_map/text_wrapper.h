#pragma once

// Soft wrap of a whole text: one wrapped item per buffer line in a summarised tree, re-wrapped line by line as
// edits arrive, with conversions between buffer positions and wrap rows.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/input/editor/display_map/font_spans.h"
#include "base/input/editor/display_map/inline_metric.h"
#include "base/input/editor/display_map/line_item.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"
#include "ui/text/font.h"

namespace base::input::display_map::text_wrapper {

// A wrap row counted over the whole text, the index of that row among its line's rows, and a byte column from
// the row's start.
struct DisplayPoint {
  std::size_t row = 0;
  std::size_t row_in_line = 0;
  std::size_t column = 0;
  friend bool operator==(const DisplayPoint&, const DisplayPoint&) = default;
};

// Wrap rows [start, end).
struct RowRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// Cuts every buffer line of a text into wrap rows that fit a width, keeping one item per line in a summarised
// tree: an edit re-wraps only the lines it touched, and every lookup by line or by row is logarithmic.
class TextWrapper {
 public:
  TextWrapper(ui::Font font, float font_size, std::optional<float> wrap_width);

  // Re-wraps the lines touched by one edit: `edited` is the replaced range of the previous text, `new_text` the
  // whole text after the edit and `inserted_len` the length of what replaced it.
  void update(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len, TextMeasurement& measurement);

  // Each setter does nothing for an unchanged value and re-wraps the whole text otherwise.
  void set_wrap_width(std::optional<float> width, TextMeasurement& measurement);
  void set_wrapping_indent(bool on, TextMeasurement& measurement);
  void set_font(const ui::Font& font, float font_size, TextMeasurement& measurement);
  // Replaces the fixed widths and re-wraps only the lines whose metrics changed.
  void set_inline_metrics(InlineMetrics metrics, TextMeasurement& measurement);
  // Moves the metrics across an edit, before `update` learns of it.
  void adjust_inline_metrics(ByteRange edited, std::size_t inserted_len);
  // Replaces the stretches shown in another weight or style and re-wraps only the rows where they changed.
  // `source` names the state of what they were read from (a revision), which font_spans_source() gives back.
  void set_font_spans(FontSpans spans, std::uint64_t source, TextMeasurement& measurement);
  // Moves those stretches across an edit, before `update` learns of it.
  void adjust_font_spans(ByteRange edited, std::size_t inserted_len);
  // `update` and `set_font_spans` at once, the stretches given for `new_text` and those held already moved across
  // the edit: the edit's rows are wrapped in the new fonts, so a paste whose fonts arrive with it is wrapped once.
  void update_in_fonts(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len, FontSpans spans,
                       std::uint64_t source, TextMeasurement& measurement);
  // The first full wrap of the text, made once, when the first frame knows the font.
  void initialize(const rope::Rope& text, TextMeasurement& measurement);

  // The line holding the row; the last line for a row past the end.
  std::size_t wrap_row_to_buffer_line(std::size_t row) const;
  // The rows of a line; the empty range at the total row count for a line past the end.
  RowRange buffer_line_to_wrap_row_range(std::size_t line) const;
  // At a soft-wrap boundary, `upstream` gives the end of the earlier row and otherwise the start of the later
  // one; the end of a line is always on its last row.
  DisplayPoint offset_to_display_point_with_affinity(std::size_t offset, bool upstream) const;
  // Uses the row and the column; a column past the row's end gives the row's end, a row past the end the text
  // length.
  std::size_t display_point_to_offset(DisplayPoint point) const;

  // The grapheme boundary of the wrap row (below row_count()) nearest to `x`, measured from the row's start in the
  // fonts its text shows in, as an offset into the text.
  std::size_t closest_offset_in_row(std::size_t row, float x, TextMeasurement& measurement) const;

  // Rows before a line (all rows for a line past the end).
  std::size_t rows_before_line(std::size_t line) const;
  std::size_t row_count() const { return lines_.summary().rows; }
  std::size_t line_count() const { return lines_.size(); }
  const LineTree& lines() const { return lines_; }
  const rope::Rope& text() const { return text_; }
  std::optional<float> wrap_width() const { return wrap_width_; }
  bool wrapping_indent() const { return wrapping_indent_; }
  const ui::Font& font() const { return font_; }
  float font_size() const { return font_size_; }
  const std::vector<InlineMetric>& inline_metrics() const { return *inline_metrics_; }
  const FontSpans& font_spans() const { return font_spans_; }
  std::optional<std::uint64_t> font_spans_source() const { return font_spans_source_; }
  bool initialized() const { return initialized_; }

 private:
  void rewrap_all(TextMeasurement& measurement);
  // Re-wraps the rows around each range, in the line that holds its start.
  void rewrap_lines_of(const std::vector<ByteRange>& ranges, TextMeasurement& measurement);

  rope::Rope text_;
  std::optional<float> wrap_width_;
  ui::Font font_;
  float font_size_;
  LineTree lines_;
  InlineMetrics inline_metrics_;
  FontSpans font_spans_;
  std::optional<std::uint64_t> font_spans_source_;
  bool wrapping_indent_ = true;
  bool initialized_ = false;
};

}  // namespace base::input::display_map::text_wrapper
