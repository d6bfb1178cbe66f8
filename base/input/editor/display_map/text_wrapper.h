#pragma once

// Soft wrap of a whole text: one wrapped item per buffer line in a summarised tree, re-wrapped line by line as
// edits arrive, with conversions between buffer positions and wrap rows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/input/editor/display_map/font_spans.h"
#include "base/input/editor/display_map/inline_metric.h"
#include "base/input/editor/display_map/line_item.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "base/input/editor/display_map/line_wrap.h"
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

// An edit that brings at least this many bytes leaves its lines estimated (a paste of megabytes, a first wrap, a new
// width or font for a long text): they are measured as they come near the view and as lookups reach them; the rest
// keep their estimates, so that a text of megabytes is never measured whole.
inline constexpr std::size_t ESTIMATED_EDIT_BYTES = 64 * 1024;

// Cuts every buffer line of a text into wrap rows that fit a width, keeping one item per line in a summarised
// tree: an edit re-wraps only the lines it touched, and every lookup by line or by row is logarithmic.
//
// The lines of a large edit are first estimated (their row count from their length and the rows measured so far)
// and measured later. A lookup that lands in one (an offset's display point, a row's offset, a hit in a row)
// measures that line first, with the measurement set by `set_measurement`; rows counted over lines still estimated
// are estimates. Measuring a line changes the rows of the lines after it: the rows measurements added above the
// anchor line (the first in view) are kept for the view to scroll by, so that what it shows stays in place.
class TextWrapper {
 public:
  TextWrapper(ui::Font font, float font_size, std::optional<float> wrap_width);

  // Re-wraps the lines touched by one edit: `edited` is the replaced range of the previous text, `new_text` the
  // whole text after the edit and `inserted_len` the length of what replaced it. An edit of ESTIMATED_EDIT_BYTES
  // or more leaves the lines it brings estimated.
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

  // What measures the estimated lines that lookups land in; none: they answer from the estimate.
  void set_measurement(std::shared_ptr<TextMeasurement> measurement) { measurement_ = std::move(measurement); }
  // Measures the estimated lines among [first, end); whether there were any.
  bool measure_lines(std::size_t first, std::size_t end, TextMeasurement& measurement) const;
  bool measure_lines(std::size_t first, std::size_t end) const;
  // Measures the line and the lines around it until `above` rows above it and `below` rows below it are measured
  // (or the text ends), with the measurement set: the rows a view that shows the line may reach.
  void measure_around(std::size_t line, std::size_t above, std::size_t below) const;
  // Lines whose rows are still estimated.
  std::size_t unmeasured_lines() const { return lines_.summary().unmeasured; }
  // Counts the measurements that changed the rows, so that what is built on the rows knows to follow.
  std::uint64_t measured_version() const { return measured_version_; }
  // The line the view keeps in place: the rows measurements add above it from now on are counted, moved along by
  // edits.
  void set_anchor(std::size_t line) const;
  // The rows the measurements since `set_anchor` added above the anchor (fewer than none for rows they took
  // away); counted from none again.
  std::ptrdiff_t take_anchor_shift() const { return std::exchange(anchor_shift_, 0); }
  // Counted over estimated lines too.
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
  WrapSettings settings() const;
  // The estimated lines [first, last] of `text`.
  std::vector<LineItem> estimated_lines(const rope::Rope& text, std::size_t first, std::size_t last) const;
  std::size_t estimated_rows(std::size_t len) const;
  // Learns how many bytes a full row holds from a line just measured.
  void learn_rows(const LineItem& item) const;
  // The first estimated line at or after `from`; the line count when there is none.
  std::size_t first_unmeasured(std::size_t from) const;
  // Measures the line when it is estimated and a measurement is set.
  void measure_line(std::size_t line) const { measure_lines(line, line + 1); }
  // Replaces the estimated line with its measured rows, counting the rows it adds above the anchor.
  void measure_estimated(std::size_t line, const WrapSettings& settings, LineMeasurer& measurer) const;
  // Forgets what was learnt about rows: they have another width or font.
  void forget_rows() const;
  // The line holding the row, measured first when it is estimated; past the end for a row past the end.
  LineTree::Cursor measured_cursor_at_row(std::size_t row) const;

  rope::Rope text_;
  std::optional<float> wrap_width_;
  ui::Font font_;
  float font_size_;
  // Lookups measure the estimated lines they land in, so the lines change under a const wrapper, as a cache's
  // entries do.
  mutable LineTree lines_;
  std::shared_ptr<TextMeasurement> measurement_;
  mutable RowEstimate estimate_;  // carried over the measurements of estimated lines
  // Bytes and rows of the full rows (all but the last) of the wrapped lines measured, for the estimates.
  mutable std::size_t full_row_bytes_ = 0;
  mutable std::size_t full_rows_ = 0;
  mutable std::uint64_t measured_version_ = 0;
  mutable std::size_t anchor_line_ = 0;
  mutable std::ptrdiff_t anchor_shift_ = 0;
  InlineMetrics inline_metrics_;
  FontSpans font_spans_;
  std::optional<std::uint64_t> font_spans_source_;
  bool wrapping_indent_ = true;
  bool initialized_ = false;
};

}  // namespace base::input::display_map::text_wrapper
