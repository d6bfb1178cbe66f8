/*
 * Keeps every line of a text cut into wrap rows and converts between text offsets and rows. Edits
 * and re-wraps go through update, which builds items for the touched lines and splices them into
 * lines_ over the old ones, so lines_ and text_ agree again when it returns. Setters store their
 * new value before re-wrapping because settings() reads the members. Lines of a large edit get
 * estimated row counts, which const lookups swap for measured rows through measure_estimated, so a
 * lookup can move the rows of later lines.
 */
#include "base/input/editor/display_map/text_wrapper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/input/editor/display_map/line_wrap.h"

namespace base::input::display_map::text_wrapper {

TextWrapper::TextWrapper(ui::Font font, float font_size, std::optional<float> wrap_width)
    : wrap_width_(wrap_width),
      font_(std::move(font)),
      font_size_(font_size),
      inline_metrics_(std::make_shared<const std::vector<InlineMetric>>()),
      font_spans_(std::make_shared<const FontSpanList>()) {}

void TextWrapper::update(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len,
                         TextMeasurement& measurement) {
  edited.end = std::max(edited.start, edited.end);
  const WrapSettings settings = this->settings();

  // Rows are clamped to the items held, since lines_ can be empty and the range can reach past the
  // previous text, as in a first wrap. Old rows are looked up in text_, which is why it is
  // replaced only at the end.
  const std::size_t last = lines_.empty() ? 0 : lines_.size() - 1;
  const std::size_t old_first = std::min(last, text_.offset_to_point(edited.start).row);
  const std::size_t old_last = std::min(last, text_.offset_to_point(edited.end).row);
  const std::size_t new_first = new_text.offset_to_point(edited.start).row;
  const std::size_t new_last = new_text.offset_to_point(edited.start + inserted_len).row;

  std::vector<LineItem> items;
  // An edit inside one measured line keeps the rows it does not reach.
  const LineItem* old_item = !lines_.empty() && old_first == old_last && new_first == new_last &&
                                     old_first == new_first && text_.len() >= edited.end
                                 ? lines_.cursor_at(old_first).item()
                                 : nullptr;
  // An estimated item holds no real row breaks to reuse, so its line is wrapped from the start or
  // estimated again.
  if (old_item != nullptr && !old_item->measured()) old_item = nullptr;
  // Without a wrap width nothing is estimated, however long the edit. A long insertion without a
  // line break into a measured line is not estimated either: it takes the rewrap_line path.
  if (old_item == nullptr && wrap_width_ && inserted_len >= ESTIMATED_EDIT_BYTES) {
    items = estimated_lines(new_text, new_first, new_last);
  } else {
    const std::unique_ptr<LineMeasurer> measurer = measurement.line_measurer(font_, font_size_);
    items.reserve(new_last - new_first + 1);
    // The edited range is given in bytes from the old line's start, while the line's text and
    // start come from the new text. The loop below then runs zero times.
    if (old_item != nullptr) {
      const std::size_t line_start = text_.line_start(old_first);
      items.push_back(rewrap_line(*old_item, new_text.line(new_first), new_text.line_start(new_first),
                                  {edited.start - line_start, edited.end - line_start}, inserted_len, settings,
                                  *measurer));
    }
    RowEstimate estimate;
    for (std::size_t line = new_first; old_item == nullptr && line <= new_last; ++line) {
      items.push_back(wrap_line(new_text.line(line), new_text.line_start(line), settings, *measurer, &estimate));
      learn_rows(items.back());
    }
  }
  // The anchor moves with the lines after the edit, and to the edit's first line from inside it.
  if (!lines_.empty() && anchor_line_ > old_last) {
    anchor_line_ = anchor_line_ + (new_last - new_first) - (old_last - old_first);
  } else if (!lines_.empty() && anchor_line_ > old_first) {
    anchor_line_ = new_first;
  }
  if (lines_.empty()) {
    lines_ = LineTree(std::move(items));
  } else {
    lines_.splice(old_first, old_last + 1, std::move(items));
  }
  text_ = new_text;
}

WrapSettings TextWrapper::settings() const { return {wrap_width_, wrapping_indent_, *inline_metrics_, *font_spans_}; }

// Divides the length by the average bytes of a full row. Before any is known, width 400 and font
// size 16 give 400 / 8 = 50 bytes a row, so 120 bytes make ceil(2.4) = 3 rows.
std::size_t TextWrapper::estimated_rows(std::size_t len) const {
  // The negated comparison catches a NaN width along with zero and negative ones.
  if (!wrap_width_ || !(*wrap_width_ > 0)) return 1;
  // Before any row was measured, a byte is taken for half the font's size wide.
  const double per_row = full_rows_ > 0 ? static_cast<double>(full_row_bytes_) / static_cast<double>(full_rows_)
                                        : static_cast<double>(*wrap_width_) / (0.5 * font_size_);
  if (static_cast<double>(len) <= per_row) return 1;
  return static_cast<std::size_t>(std::ceil(static_cast<double>(len) / std::max(per_row, 1.0)));
}

// Finds line lengths by scanning the chunks for newlines, without building a string for each line.
// A line can span chunks, so len carries over: a chunk of ab, newline, cd and then a chunk ef give
// lengths 2 and 4.
std::vector<LineItem> TextWrapper::estimated_lines(const rope::Rope& text, std::size_t first, std::size_t last) const {
  std::vector<LineItem> items;
  items.reserve(last - first + 1);
  std::size_t len = 0;
  for (auto chunks = text.chunks(text.line_start(first), text.line_end(last));;) {
    const std::optional<std::string_view> chunk = chunks.next();
    if (!chunk) break;
    for (std::string_view rest = *chunk;;) {
      const std::size_t newline = rest.find('\n');
      if (newline == std::string_view::npos) {
        len += rest.size();
        break;
      }
      items.push_back(LineItem::estimated(len + newline, estimated_rows(len + newline)));
      len = 0;
      rest.remove_prefix(newline + 1);
    }
  }
  items.push_back(LineItem::estimated(len, estimated_rows(len)));
  return items;
}

// The last row may be short, so it is left out: three rows with the last starting at byte 95 add
// 95 bytes and 2 rows. A one-row line doesn't show how much fits.
void TextWrapper::learn_rows(const LineItem& item) const {
  if (item.row_count() < 2) return;
  full_row_bytes_ += item.row(item.row_count() - 1).start;
  full_rows_ += item.row_count() - 1;
}

// This has to come before a re-wrap, which both estimates from these totals and adds to them.
void TextWrapper::forget_rows() const {
  full_row_bytes_ = 0;
  full_rows_ = 0;
  estimate_ = RowEstimate{};
}

std::size_t TextWrapper::first_unmeasured(std::size_t from) const {
  if (lines_.summary().unmeasured == 0 || from >= lines_.size()) return lines_.size();
  const std::size_t before = lines_.cursor_at(from).start().unmeasured;
  const LineTree::Cursor cursor =
      lines_.seek([before](const LineSummary& through) { return through.unmeasured > before; });
  return cursor.item() != nullptr ? cursor.index() : lines_.size();
}

void TextWrapper::measure_estimated(std::size_t line, const WrapSettings& settings, LineMeasurer& measurer) const {
  const std::size_t old_rows = lines_.at(line).row_count();
  LineItem item = wrap_line(text_.line(line), text_.line_start(line), settings, measurer, &estimate_);
  learn_rows(item);
  // Growth of the anchor line itself doesn't move its start, so only lines above it count. An
  // estimate of 5 rows measured as 3 shifts by -2, hence the signed casts.
  if (line < anchor_line_) {
    anchor_shift_ += static_cast<std::ptrdiff_t>(item.row_count()) - static_cast<std::ptrdiff_t>(old_rows);
  }
  std::vector<LineItem> one;
  one.push_back(std::move(item));
  lines_.splice(line, line + 1, std::move(one));
  ++measured_version_;
}

bool TextWrapper::measure_lines(std::size_t first, std::size_t end, TextMeasurement& measurement) const {
  end = std::min(end, lines_.size());
  std::size_t line = first_unmeasured(first);
  if (line >= end) return false;
  const WrapSettings settings = this->settings();
  const std::unique_ptr<LineMeasurer> measurer = measurement.line_measurer(font_, font_size_);
  for (; line < end; line = first_unmeasured(line + 1)) measure_estimated(line, settings, *measurer);
  return true;
}

bool TextWrapper::measure_lines(std::size_t first, std::size_t end) const {
  return measurement_ != nullptr && measure_lines(first, end, *measurement_);
}

// Works outward in whole lines, so it can go past the rows asked for. Rows are counted after each
// line is measured, since an estimate could end the walk too early or too late.
void TextWrapper::measure_around(std::size_t line, std::size_t above, std::size_t below) const {
  if (measurement_ == nullptr || unmeasured_lines() == 0 || lines_.empty()) return;
  line = std::min(line, lines_.size() - 1);
  measure_line(line);
  std::size_t rows = 0;
  for (std::size_t up = line; up > 0 && rows < above;) {
    --up;
    measure_line(up);
    rows += lines_.at(up).row_count();
  }
  // The downward count starts with the line's own rows: a 3-row line with below = 10 needs 11 rows
  // in all, so lines holding 8 more are measured.
  rows = lines_.at(line).row_count();
  for (std::size_t down = line + 1; down < lines_.size() && rows < below + 1; ++down) {
    measure_line(down);
    rows += lines_.at(down).row_count();
  }
}

void TextWrapper::set_anchor(std::size_t line) const {
  anchor_line_ = line;
  anchor_shift_ = 0;
}

void TextWrapper::rewrap_all(TextMeasurement& measurement) {
  // update takes the new text by reference and assigns it to text_, so it gets a copy rather than
  // text_ itself.
  const rope::Rope text = text_;
  update(text, {0, text.len()}, text.len(), measurement);
}

void TextWrapper::set_wrap_width(std::optional<float> width, TextMeasurement& measurement) {
  if (width == wrap_width_) return;
  wrap_width_ = width;
  forget_rows();
  rewrap_all(measurement);
}

void TextWrapper::set_wrapping_indent(bool on, TextMeasurement& measurement) {
  if (on == wrapping_indent_) return;
  wrapping_indent_ = on;
  forget_rows();
  rewrap_all(measurement);
}

void TextWrapper::set_font(const ui::Font& font, float font_size, TextMeasurement& measurement) {
  if (font == font_ && font_size == font_size_) return;
  font_ = font;
  font_size_ = font_size;
  forget_rows();
  rewrap_all(measurement);
}

void TextWrapper::set_inline_metrics(InlineMetrics metrics, TextMeasurement& measurement) {
  if (!metrics) metrics = std::make_shared<const std::vector<InlineMetric>>();
  if (*metrics == *inline_metrics_) return;
  // The comparison needs both lists, so it runs before the old one is replaced; the re-wrap then
  // reads the new one.
  const std::vector<ByteRange> changed = changed_metric_ranges(*inline_metrics_, *metrics);
  inline_metrics_ = std::move(metrics);
  rewrap_lines_of(changed, measurement);
}

void TextWrapper::adjust_inline_metrics(ByteRange edited, std::size_t inserted_len) {
  if (inline_metrics_->empty()) return;
  inline_metrics_ = std::make_shared<const std::vector<InlineMetric>>(
      text_wrapper::adjust_inline_metrics(*inline_metrics_, edited, inserted_len));
}

void TextWrapper::set_font_spans(FontSpans spans, std::uint64_t source, TextMeasurement& measurement) {
  // Recorded even when the spans turn out equal, so font_spans_source() names the latest source
  // taken in.
  font_spans_source_ = source;
  if (!spans) spans = std::make_shared<const FontSpanList>();
  // A new set of marks that changes no font (a spelling pass's underlines) hands back the very list held: a
  // document's hundreds of thousands of spans are not compared with themselves.
  if (spans == font_spans_ || *spans == *font_spans_) return;
  const std::vector<ByteRange> changed = changed_font_ranges(*font_spans_, *spans);
  font_spans_ = std::move(spans);
  // Before the first full wrap there are no rows to mend: that wrap measures in these fonts.
  if (initialized_) rewrap_lines_of(changed, measurement);
}

void TextWrapper::update_in_fonts(const rope::Rope& new_text, ByteRange edited, std::size_t inserted_len,
                                  FontSpans spans, std::uint64_t source, TextMeasurement& measurement) {
  font_spans_source_ = source;
  if (!spans) spans = std::make_shared<const FontSpanList>();
  std::vector<ByteRange> changed = changed_font_ranges(*font_spans_, *spans);
  // Installed ahead of update so that its settings() call picks them up. The ranges in `changed`
  // are offsets in the new text, which text_ holds once update returns.
  font_spans_ = std::move(spans);
  update(new_text, edited, inserted_len, measurement);
  // Every row up to the end of the inserted text was filled in the new fonts just now; changes elsewhere mend the
  // rows around them.
  const ByteRange inserted{edited.start, edited.start + inserted_len};
  std::erase_if(changed, [&](const ByteRange& r) { return r.start >= inserted.start && r.end <= inserted.end; });
  if (initialized_) rewrap_lines_of(changed, measurement);
}

void TextWrapper::adjust_font_spans(ByteRange edited, std::size_t inserted_len) {
  if (font_spans_->empty()) return;
  font_spans_ = std::make_shared<const FontSpanList>(font_spans_->adjusted(edited, inserted_len));
}

void TextWrapper::rewrap_lines_of(const std::vector<ByteRange>& ranges, TextMeasurement& measurement) {
  // Ranges near each other in one line are re-wrapped together; each stretch is mended as an edit of the line
  // would be, so a long paragraph re-wraps the rows around its changes and not all of them.
  constexpr std::size_t NEAR = 1024;
  struct Stretch {
    std::size_t line;
    ByteRange range;
  };
  std::vector<Stretch> stretches;
  stretches.reserve(ranges.size());
  for (const ByteRange& range : ranges) {
    // A range across line breaks changes the rows of every line it reaches.
    const std::size_t end = std::min(std::max(range.start, range.end), text_.len());
    // Cuts the range at line ends: with lines ending at 10, 20 and 30, a range of 5 to 25 gives
    // 5-10, 11-20 and 21-25.
    for (std::size_t start = std::min(range.start, text_.len());;) {
      const std::size_t line = text_.offset_to_point(start).row;
      const std::size_t line_end = text_.line_end(line);
      stretches.push_back({line, {start, std::clamp(end, start, line_end)}});
      if (end <= line_end || line + 1 >= text_.line_count()) break;
      start = text_.line_start(line + 1);
    }
  }
  // Merging compares a stretch only with the last one merged, which needs them in order of start.
  std::ranges::sort(stretches, [](const Stretch& a, const Stretch& b) { return a.range.start < b.range.start; });
  std::vector<Stretch> merged;
  for (const Stretch& stretch : stretches) {
    if (!merged.empty() && merged.back().line == stretch.line &&
        stretch.range.start <= merged.back().range.end + NEAR) {
      // Stretches 100-110 and 900-920 of one line join as 100-920, since 900 is within 110 + 1024.
      // The maximum matters when the later one ends inside the earlier.
      merged.back().range.end = std::max(merged.back().range.end, stretch.range.end);
    } else {
      merged.push_back(stretch);
    }
  }
  const rope::Rope text = text_;
  for (const Stretch& stretch : merged) {
    // An estimated line is measured in the fonts it has by then.
    if (!lines_.at(stretch.line).measured()) continue;
    // The text is replaced by itself, so the offsets and line numbers of the stretches still to
    // come stay valid.
    update(text, stretch.range, stretch.range.end - stretch.range.start, measurement);
  }
}

void TextWrapper::initialize(const rope::Rope& text, TextMeasurement& measurement) {
  if (initialized_) return;
  initialized_ = true;
  update(text, {0, text.len()}, text.len(), measurement);
}

std::size_t TextWrapper::wrap_row_to_buffer_line(std::size_t row) const {
  const LineTree::Cursor cursor = lines_.seek([row](const LineSummary& through) { return through.rows > row; });
  if (cursor.item() == nullptr) return lines_.empty() ? 0 : lines_.size() - 1;
  return cursor.index();
}

RowRange TextWrapper::buffer_line_to_wrap_row_range(std::size_t line) const {
  const LineTree::Cursor cursor = lines_.cursor_at(line);
  const std::size_t start = cursor.start().rows;
  return {start, start + (cursor.item() ? cursor.item()->row_count() : 0)};
}

std::size_t TextWrapper::rows_before_line(std::size_t line) const { return lines_.cursor_at(line).start().rows; }

// The row can end up past the last row of the line just measured, and callers have to handle that:
// a line starting at row 4, estimated at 5 rows and measured at 2, leaves row 7 at index 3.
LineTree::Cursor TextWrapper::measured_cursor_at_row(std::size_t row) const {
  const LineTree::Cursor cursor = lines_.seek([&](const LineSummary& through) { return through.rows > row; });
  if (cursor.item() == nullptr || cursor.item()->measured() || measurement_ == nullptr) return cursor;
  // Measuring the line leaves the rows before it as they are: the row keeps its place in the line.
  const std::size_t line = cursor.index();
  measure_line(line);
  return lines_.cursor_at(line);
}

DisplayPoint TextWrapper::offset_to_display_point_with_affinity(std::size_t offset, bool upstream) const {
  const std::size_t line = text_.offset_to_point(offset).row;
  // Measured before the cursor is taken, because measuring replaces the line's item in the tree.
  measure_line(line);
  const std::size_t line_start = text_.line_start(line);
  const std::size_t local = offset > line_start ? offset - line_start : 0;
  const LineTree::Cursor cursor = lines_.cursor_at(line);
  const std::size_t rows_before = cursor.start().rows;
  const LineItem* item = cursor.item();
  if (item == nullptr) return {rows_before, 0, 0};
  // With rows [0, 10) and [10, 18), local offset 10 is column 10 of the first row when upstream
  // and column 0 of the second otherwise.
  if (const std::optional<std::size_t> k = item->row_of(local, upstream)) {
    return {rows_before + *k, *k, local - item->row(*k).start};
  }
  const std::size_t last = item->row_count() - 1;
  const ByteRange row = item->row(last);
  return {rows_before + last, last, row.end - row.start};
}

std::size_t TextWrapper::display_point_to_offset(DisplayPoint point) const {
  const LineTree::Cursor cursor = measured_cursor_at_row(point.row);
  const LineItem* item = cursor.item();
  if (item == nullptr) return text_.len();
  const std::size_t line_start = text_.line_start(cursor.index());
  const std::size_t k = point.row - cursor.start().rows;
  if (k >= item->row_count()) return line_start + item->len();
  const ByteRange row = item->row(k);
  // The column is cut to the row's length before it is added, so a huge one can't overflow: column
  // 20 in row [10, 18) gives 18.
  return line_start + std::min(row.end, row.start + std::min(point.column, row.end - row.start));
}

std::size_t TextWrapper::closest_offset_in_row(std::size_t row, float x, TextMeasurement& measurement) const {
  const LineTree::Cursor cursor = measured_cursor_at_row(row);
  const LineItem* item = cursor.item();
  if (item == nullptr) return text_.len();
  const std::size_t line_start = text_.line_start(cursor.index());
  // A line measured just now may have fewer rows than its estimate: a row past its last is on its last.
  const std::size_t k = std::min(row - cursor.start().rows, item->row_count() - 1);
  // The measurement passed in serves the hit test only; an estimated line was measured above with
  // the one set on the wrapper.
  const std::unique_ptr<LineMeasurer> measurer = measurement.line_measurer(font_, font_size_);
  return line_start + closest_boundary_in_row(text_.line(cursor.index()), line_start, item->row(k), item->wrap_indent(),
                                              x, *font_spans_, *measurer);
}

}  // namespace base::input::display_map::text_wrapper
