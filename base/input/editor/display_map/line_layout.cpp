/*
 * Converts between byte indices and points for one wrapped line, and paints its rows and blank
 * marks. An InputLine answers in row coordinates, either by asking its one shaped line or by
 * walking its segments. LineLayout picks the row, accounts for alignment, indent and the bytes of
 * earlier rows, and leaves the rest to that row. The rows have to be set by lines, partial or
 * inline_lines before with_whitespaces runs, because it reads them to place the marks that paint
 * draws later. Row lengths come from stored row ends, so a line shaped in part can find the row of
 * an index without shaping the rows before it.
 */
#include "base/input/editor/display_map/line_layout.h"

#include <algorithm>
#include <cmath>

#include "base/input/editor/display_map/last_layout.h"
#include "ui/panic.h"

namespace base::input::display_map::inline_line {

namespace {

// The first segment that reaches `x`, or none.
const Segment* segment_reaching(const std::vector<Segment>& segments, float x) {
  for (const Segment& segment : segments) {
    // The right edge counts as inside, so an x shared by two neighbours goes to the earlier one,
    // and an x left of the row goes to the first segment.
    if (segment.x + segment.width >= x) return &segment;
  }
  return nullptr;
}

// The offset alignment gives a row of `row_width` inside `align_width` (the row's own width when absent).
float row_alignment_offset(ui::TextAlign align, std::optional<float> align_width, float row_width) {
  if (align == ui::TextAlign::Left) return 0;
  // Without an align width the free space is 0. The clamp keeps a row wider than the box at its
  // left edge. For a row of 60 in a width of 100, centring gives 20 and right alignment 40.
  const float free = std::max(0.0f, align_width.value_or(row_width) - row_width);
  return align == ui::TextAlign::Center ? free / 2 : free;
}

}  // namespace

InputLine InputLine::shaped(ui::ShapedLine line) {
  InputLine row;
  row.text = SharedString(line.text());
  row.len = line.len();
  row.width = line.width();
  // The line is moved last, since text, length and width are read from it above.
  row.content = std::move(line);
  return row;
}

InputLine InputLine::segments(SharedString text, std::vector<Segment> segments, std::size_t len, float width) {
  InputLine row;
  row.text = std::move(text);
  row.content = std::move(segments);
  row.len = len;
  row.width = width;
  return row;
}

float InputLine::x_for_index(std::size_t index) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->x_for_index(index);
  for (const Segment& segment : std::get<std::vector<Segment>>(content)) {
    // Segment ends are exclusive, so an index on a boundary is answered by the segment that starts
    // there. With text over bytes 0 to 3 and a chip over 3 to 8 at x 30, 40 wide, index 3 gives 30
    // and index 5 gives 70.
    if (segment.end <= index) continue;
    if (segment.is_chip()) return segment.x + (index > segment.start ? segment.width : 0.0f);
    return segment.x + segment.text->x_for_index(index - segment.start);
  }
  return width;
}

float InputLine::caret_x(std::size_t index) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->caret_x(index);
  return x_for_index(index);
}

std::vector<ui::XSpan> InputLine::spans(std::size_t start, std::size_t end) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->layout().spans(start, end);
  std::vector<ui::XSpan> out;
  for (const Segment& segment : std::get<std::vector<Segment>>(content)) {
    if (segment.end <= start || segment.start >= end) continue;
    if (segment.is_chip()) {
      out.push_back({segment.x, segment.x + segment.width});
      continue;
    }
    // Clips the range to this segment and makes it relative to the segment's start: bytes 2 to 10
    // against a segment over 4 to 9 become 0 to 5. The stretches that come back are relative to
    // the segment too, so its x is added to them.
    const std::size_t from = std::max(start, segment.start) - segment.start;
    const std::size_t to = std::min(end, segment.end) - segment.start;
    for (const ui::XSpan& stretch : segment.text->layout().spans(from, to)) {
      out.push_back({segment.x + stretch.left, segment.x + stretch.right});
    }
  }
  return ui::joined_spans(std::move(out));
}

bool InputLine::right_to_left() const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->layout().right_to_left;
  return false;
}

std::size_t InputLine::closest_index_for_x(float x) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->closest_index_for_x(x);
  const Segment* segment = segment_reaching(std::get<std::vector<Segment>>(content), x);
  // No segment reaches x when it lies past the last one or the row has none; both give the row's
  // end.
  if (segment == nullptr) return len;
  // A chip is entered from neither side: its left half gives the byte before it, the middle and
  // beyond the byte after it. For a chip over bytes 3 to 8 at x 30, 40 wide, x 49 gives 3 and x 50
  // gives 8.
  if (segment->is_chip()) return x - segment->x < segment->width / 2 ? segment->start : segment->end;
  return segment->start + segment->text->closest_index_for_x(x - segment->x);
}

std::optional<std::size_t> InputLine::index_for_x(float x) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) return shaped->index_for_x(x);
  // The right edge itself is still inside, while the sign test turns away negative zero along with
  // negative x.
  if (std::signbit(x) || x > width) return std::nullopt;
  return closest_index_for_x(x);
}

void InputLine::paint_pass(ui::TextAlign align, std::optional<float> align_width, bool background, ui::Scene& scene,
                           ui::Point origin, float line_height) const {
  if (const auto* shaped = std::get_if<ui::ShapedLine>(&content)) {
    if (background) {
      shaped->paint_background(scene, origin, line_height, align, align_width);
    } else {
      shaped->paint(scene, origin, line_height, align, align_width);
    }
    return;
  }
  // A shaped line is handed the alignment to apply itself. Here the offset is worked out once from
  // the whole row's width, and the pieces are painted without alignment, so they keep their places
  // relative to each other.
  const float offset = row_alignment_offset(align, align_width, width);
  for (const Segment& segment : std::get<std::vector<Segment>>(content)) {
    if (segment.is_chip()) continue;
    const ui::Point at{origin.x + offset + segment.x, origin.y};
    if (background) {
      segment.text->paint_background(scene, at, line_height);
    } else {
      segment.text->paint(scene, at, line_height);
    }
  }
}

}  // namespace base::input::display_map::inline_line

namespace base::input::display_map::text_wrapper {

namespace {

std::vector<inline_line::InputLine> shaped_rows_of(std::vector<ui::ShapedLine> shaped) {
  std::vector<inline_line::InputLine> rows;
  rows.reserve(shaped.size());
  for (ui::ShapedLine& line : shaped) rows.push_back(inline_line::InputLine::shaped(std::move(line)));
  return rows;
}

}  // namespace

// Resets the row bookkeeping and derives it from the rows given, taken as the whole line. Rows of
// 5, 3 and 4 bytes give a length of 12 and row ends 5, 8, 12. The totals are summed before the
// rows are moved into their members.
void LineLayout::set_rows(std::vector<InputLine> rows) {
  len = 0;
  width = 0;
  row_ends_.clear();
  first_shaped_ = 0;
  row_count_ = rows.size();
  for (const InputLine& row : rows) {
    len += row.len;
    width = std::max(width, row.width);
    // A single row leaves the row ends empty; len_before and row_len read that as one row spanning
    // the whole line.
    if (rows.size() > 1) row_ends_.push_back(len);
  }
  first_row_.reset();
  more_rows_.clear();
  if (rows.empty()) return;
  first_row_ = std::move(rows.front());
  more_rows_.reserve(rows.size() - 1);
  for (std::size_t k = 1; k < rows.size(); ++k) more_rows_.push_back(std::move(rows[k]));
}

LineLayout LineLayout::lines(std::vector<ui::ShapedLine> shaped) && {
  set_rows(shaped_rows_of(std::move(shaped)));
  return std::move(*this);
}

LineLayout LineLayout::partial(std::vector<ui::ShapedLine> shaped, std::size_t first, std::vector<std::size_t> row_ends,
                               RowShaper shaper) && {
  // This has to come first: it counts only the shaped rows, and the lines below replace its first
  // row, row count, length and row ends with those of the whole line. The width stays that of the
  // widest shaped row.
  set_rows(shaped_rows_of(std::move(shaped)));
  first_shaped_ = first;
  row_count_ = row_ends.size();
  len = row_ends.empty() ? 0 : row_ends.back();
  if (row_ends.size() > 1) {
    row_ends_ = std::move(row_ends);
  } else {
    // Keeps the rule of set_rows that a line of one row stores no row ends.
    row_ends_.clear();
  }
  shaper_ = std::make_shared<const RowShaper>(std::move(shaper));
  lazy_rows_ = std::make_shared<std::map<std::size_t, InputLine>>();
  return std::move(*this);
}

const LineLayout::InputLine& LineLayout::lazy_row(std::size_t k) const {
  if (!lazy_rows_ || !shaper_) ui::panic("a row of a line laid out in full is always shaped");
  auto found = lazy_rows_->find(k);
  // Row references are handed out to callers, and a std::map keeps them valid while later rows are
  // added. The map is reached through a pointer, which lets a const query fill it.
  if (found == lazy_rows_->end()) found = lazy_rows_->emplace(k, (*shaper_)(k)).first;
  return found->second;
}

LineLayout LineLayout::inline_lines(std::vector<InputLine> rows) && {
  set_rows(std::move(rows));
  return std::move(*this);
}

// Takes the marks from the rows present at the time of the call, so it goes after the builder that
// sets them.
LineLayout LineLayout::with_whitespaces(std::optional<layout::WhitespaceIndicators> indicators) && {
  whitespace_indicators = std::move(indicators);
  if (!whitespace_indicators) return std::move(*this);
  const float space_width = whitespace_indicators->space.width();
  // Only shaped rows are painted, so only they carry marks.
  const auto [first, end] = shaped_rows();
  for (std::size_t k = first; k < end; ++k) {
    const InputLine& r = row(k);
    const std::string_view text = r.text.view();
    // Going byte by byte is enough, because in UTF-8 the values of space and tab do not occur
    // inside a longer character.
    for (std::size_t b = 0; b < text.size(); ++b) {
      if (text[b] != ' ' && text[b] != '\t') continue;
      // Where the blank's own glyph stands, which a change of direction may move away from its caret.
      const std::vector<ui::XSpan> blank = r.spans(b, b + 1);
      if (blank.empty()) continue;
      // A tab's mark starts at the left edge of its blank, a space's mark is centred in it: a
      // blank from 10 to 18 with a mark 4 wide puts the mark at 12.
      if (text[b] == '\t') {
        whitespace_marks.push_back({k, blank.front().left, true});
      } else {
        whitespace_marks.push_back({k, (blank.front().left + blank.front().right) / 2 - space_width / 2, false});
      }
    }
  }
  return std::move(*this);
}

// One shift for the whole line, taken from its widest shaped row: with an element width of 200 and
// a width of 120, centring gives 40 and right alignment 80.
float LineLayout::alignment_offset(const layout::LastLayout& layout) const {
  if (layout.text_align == ui::TextAlign::Left) return 0;
  const float free = std::max(0.0f, layout.element_width - width);
  return layout.text_align == ui::TextAlign::Center ? free / 2 : free;
}

std::optional<std::size_t> LineLayout::row_at(float y, float line_height) const {
  // Written as a negated comparison so that a line height that is not a number is refused along
  // with zero and negative ones.
  if (!(line_height > 0) || y < 0) return std::nullopt;
  const float k = std::floor(y / line_height);
  // Compared as a float before the cast, since a value too large for the integer type must not be
  // converted. With a line height of 20, y 40 is already row 2, and y 60 is outside a line of
  // three rows.
  if (!(k < static_cast<float>(row_count()))) return std::nullopt;
  return static_cast<std::size_t>(k);
}

std::size_t LineLayout::first_row_reaching(std::size_t index) const {
  // With row ends 5, 8, 12, index 5 gives row 0, index 6 row 1, and index 20 runs off the end and
  // is held to row 2. A line of one row has no ends to search and gives 0.
  const auto found = std::lower_bound(row_ends_.begin(), row_ends_.end(), index);
  return std::min(static_cast<std::size_t>(found - row_ends_.begin()), row_count() > 0 ? row_count() - 1 : 0);
}

ui::Size LineLayout::size(float line_height) const {
  // With no row shaped there is nothing to compare, so the stored width is used. The height counts
  // the unshaped rows as well in both cases.
  if (shaped_count() == 0) return {width, line_height * static_cast<float>(row_count())};
  float widest = 0;
  const auto [first, end] = shaped_rows();
  for (std::size_t k = first; k < end; ++k) widest = std::max(widest, row(k).width + indent_of(k));
  return {widest, line_height * static_cast<float>(row_count())};
}

// Walks the rows by their stored lengths and shapes at most the one that holds the index. With
// rows of 5 and 3 bytes, index 5 is the end of row 0 when upstream and the start of row 1
// otherwise; index 9 is in no row.
std::optional<ui::Point> LineLayout::position_for_index(std::size_t index, const layout::LastLayout& layout,
                                                        bool upstream) const {
  std::size_t start = 0;
  for (std::size_t k = 0; k < row_count(); ++k) {
    const std::size_t n = row_len(k);
    const bool last = k + 1 == row_count();
    bool holds = false;
    if (n == 0) {
      // An empty row needs its own test, because the half-open range below would hold no index at
      // all.
      holds = index == start;
    } else if (upstream || last) {
      holds = start <= index && index <= start + n;
    } else {
      holds = start <= index && index < start + n;
    }
    if (holds) {
      const float x = alignment_offset(layout) + row(k).caret_x(index - start) + indent_of(k);
      return ui::Point{x, layout.line_height * static_cast<float>(k)};
    }
    start += n;
  }
  return std::nullopt;
}

std::optional<std::size_t> LineLayout::index_for_position(ui::Point point, const layout::LastLayout& layout) const {
  const auto k = row_at(point.y, layout.line_height);
  if (!k) return std::nullopt;
  // Takes off the same alignment and indent that position_for_index adds, which leaves an x in the
  // row's own coordinates.
  const float x = point.x - alignment_offset(layout) - indent_of(*k);
  const auto index = row(*k).index_for_x(x);
  if (!index) return std::nullopt;
  return *index + len_before(*k);
}

std::optional<ClosestIndex> LineLayout::closest_index_for_position(ui::Point point,
                                                                   const layout::LastLayout& layout) const {
  const auto k = row_at(point.y, layout.line_height);
  if (!k) return std::nullopt;
  const float x = point.x - alignment_offset(layout) - indent_of(*k);
  const std::size_t u = row(*k).closest_index_for_x(x);
  // The end of a row and the start of the next are the same byte index, so the flag is what tells
  // them apart. With rows of 5 and 3 bytes, a point past the end of row 0 gives index 5 with the
  // flag set.
  const bool at_row_end = u == row(*k).len && *k + 1 < row_count();
  return ClosestIndex{u + len_before(*k), at_row_end};
}

std::size_t LineLayout::closest_index_for_x(float x, const layout::LastLayout& layout) const {
  if (row_count() == 0) return 0;
  float local = x - alignment_offset(layout);
  std::size_t chosen = 0;
  if (local > row(0).width) {
    // Past the end of one row: its end, or its start when it runs right to left.
    if (row_count() == 1) return row(0).closest_index_for_x(local);
    chosen = row_count();
    for (std::size_t k = 1; k < row_count(); ++k) {
      // Takes the first later row long enough to reach x. With an indent of 10 and rows 100, 120
      // and 200 wide, x 150 passes row 1, which ends at 130, and lands in row 2 at 140 of its own.
      // When no row reaches that far, the line's end is the answer.
      if (wrap_indent_x + row(k).width >= local) {
        chosen = k;
        break;
      }
    }
    if (chosen == row_count()) return len;
    local -= wrap_indent_x;
  }
  return len_before(chosen) + row(chosen).closest_index_for_x(local);
}

std::size_t LineLayout::columns_past_line_end(ui::Point point, const layout::LastLayout& layout) const {
  const auto k = row_at(point.y, layout.line_height);
  if (!k || *k + 1 != row_count()) return 0;
  const float column = layout.space_width;
  if (!(column > 0)) return 0;
  const float past = point.x - alignment_offset(layout) - indent_of(*k) - row(*k).width;
  if (!(past > 0)) return 0;
  // Rounds to the nearest column: with columns 8 wide, 11 past the end is one column and 12 is
  // two.
  return static_cast<std::size_t>(std::lround(past / column));
}

std::pair<std::size_t, std::size_t> LineLayout::rows_within(float y, float line_height, float top, float bottom) const {
  if (!(line_height > 0)) return shaped_rows();
  const auto row_at = [&](float at) {
    // Clamped while still a float, because converting a negative value to an unsigned type is
    // undefined.
    return static_cast<std::size_t>(
        std::clamp(std::floor((at - y) / line_height), 0.0f, static_cast<float>(row_count())));
  };
  const auto [shaped_first, shaped_end] = shaped_rows();
  const std::size_t first = std::clamp(row_at(top), shaped_first, shaped_end);
  // The row that holds the bottom edge is included, hence the added one. For ten shaped rows of
  // height 20 painted at y 100, a band from 130 to 170 gives rows 1 to 4, the last excluded. Using
  // the first row as the lower bound keeps the range from turning backwards.
  return {first, std::clamp(std::min(row_count(), row_at(bottom) + 1), first, shaped_end)};
}

void LineLayout::paint(ui::Scene& scene, ui::Point origin, float line_height, ui::TextAlign align,
                       std::optional<float> align_width, float top, float bottom) const {
  const auto [first, end] = rows_within(origin.y, line_height, top, bottom);
  // The range stays within the shaped rows, so painting does not call the row shaper.
  for (std::size_t k = first; k < end; ++k) {
    const ui::Point at{origin.x + indent_of(k), origin.y + line_height * static_cast<float>(k)};
    row(k).paint_pass(align, align_width, false, scene, at, line_height);
  }
  if (!whitespace_indicators) return;
  // Marks are in row coordinates, so they move with their row's alignment rather than being aligned themselves.
  float shift = 0;
  if (align != ui::TextAlign::Left && align_width) {
    const float free = std::max(0.0f, *align_width - width);
    shift = align == ui::TextAlign::Center ? free / 2 : free;
  }
  for (const WhitespaceMark& mark : whitespace_marks) {
    // Marks follow the same row range as the text, so a row left out above shows no marks either.
    if (mark.row < first || mark.row >= end) continue;
    const ui::ShapedLine& glyph = mark.is_tab ? whitespace_indicators->tab : whitespace_indicators->space;
    const ui::Point at{origin.x + shift + mark.x + indent_of(mark.row),
                       origin.y + line_height * static_cast<float>(mark.row)};
    // No alignment is passed, since the point already contains the shift.
    glyph.paint(scene, at, line_height);
  }
}

}  // namespace base::input::display_map::text_wrapper
