/*
 * Turns buffer lines and their style runs into shaped layouts. Wrapped text follows the rows the
 * wrapper cut, either whole or as a window of rows plus a closure that shapes a left-out row
 * later. Lines with inline tokens become rows of text segments and reserved slots, while
 * placeholders and single rows do without the wrapper. Text offsets and run offsets are counted
 * separately, because the runs need not start where the text does and count bullets when the text
 * is masked. Whitespace indicators are attached last, once a layout has its rows.
 */
#include "base/input/element/line_shaping.h"

#include <algorithm>
#include <string>

#include "base/input/element/text_runs.h"
#include "base/input/mask/masked_text.h"
#include "lib/unicode/bidi.h"
#include "ui/panic.h"
#include "ui/text/paragraph.h"

namespace base::input::element {

namespace {

const display_map::text_wrapper::LineItem& line_item(const display_map::text_wrapper::TextWrapper& wrapper,
                                                     std::size_t line) {
  auto cursor = wrapper.lines().seek(
      [line](const display_map::text_wrapper::LineSummary& through) { return through.lines > line; });
  if (cursor.item() == nullptr) ui::panic("line should exists in wrapper");
  return *cursor.item();
}

bool any_background(std::span<const ui::TextRun> runs) {
  for (const ui::TextRun& run : runs) {
    if (run.background) return true;
  }
  return false;
}

// Shapes one row with its runs aligned to the row's characters, in the direction of its paragraph.
ui::ShapedLine shape_row(ui::TextSystem& text_system, float font_size, std::string_view text,
                         std::vector<ui::TextRun> runs, ui::TextDirection paragraph = ui::TextDirection::Auto) {
  // When the alignment returns nothing, the runs are used as given.
  if (auto aligned = align_runs_to_char_boundaries(text, runs)) runs = std::move(*aligned);
  return text_system.shape_line(text, font_size, runs, paragraph);
}

// The direction of buffer line `line`, a paragraph whose rows all run in it: read from the line's start to its
// first strong character, which most lines hold in their first word.
ui::TextDirection line_direction(const rope::Rope& text, std::size_t line) {
  unicode::ParagraphDirection direction;
  const std::size_t end = text.line_end(line);
  for (rope::Chars chars = text.chars_at(text.line_start(line)); chars.offset() < end;) {
    const std::optional<char32_t> c = chars.next();
    // Stops at the first character that settles the direction; a line without one is read to its
    // end.
    if (!c || direction.feed(*c)) break;
  }
  return ui::text_direction(direction.found());
}

// The byte length of the first `count` characters of `text`.
std::size_t chars_prefix(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  while (count > 0 && at < text.size()) {
    // One step takes a lead byte and the UTF-8 continuation bytes (10xxxxxx) behind it, so a
    // two-byte letter followed by "a" gives 3 bytes for a count of 2. Text with fewer characters
    // gives its whole length.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    --count;
  }
  return at;
}

}  // namespace

std::vector<ui::TextRun> plain_runs(std::size_t len, const ui::Font& font, ui::Hsla color) {
  ui::TextRun run;
  run.len = len;
  run.font = font;
  run.color = color;
  return {run};
}

ByteRange window_bytes(const rope::Rope& text, const display_map::text_wrapper::TextWrapper& wrapper, std::size_t line,
                       RowWindow window) {
  const std::size_t start = text.line_start(line);
  // An empty window still has a position, the line's start, and needs no look at the rows.
  if (window.first >= window.end) return {start, start};
  const auto& item = line_item(wrapper, line);
  // A window that reaches the last row also takes the line break, capped at the text's end for a
  // last line without one. For a line at 100 with rows [0, 40), [40, 80) and [80, 95), window {1,
  // 2} gives {140, 180}, and {1, 3} gives {140, 196} when a break follows.
  const std::size_t end = window.end >= item.row_count() ? std::min(text.line_end(line) + 1, text.len())
                                                         : start + item.row(window.end - 1).end;
  return {start + item.row(window.first).start, end};
}

namespace {

// Row `k` of `item` (the line starting at `line_start`) shaped in the fonts the wrapper measured it in, for a query
// that reaches a row the frame left out.
LineLayout::RowShaper lazy_row_shaper(const rope::Rope& text, std::size_t line_start,
                                      display_map::text_wrapper::LineItem item,
                                      display_map::text_wrapper::FontSpans spans, const PartialRows& partial,
                                      float font_size, ui::TextDirection paragraph) {
  // Everything is captured by value because the layout can call this after the frame's arguments
  // are gone; `partial` itself is not captured, only the members needed.
  return [text, line_start, item = std::move(item), spans = std::move(spans), platform = partial.platform,
          font = partial.font, color = partial.color, font_size, paragraph](std::size_t k) {
    const ByteRange row = item.row(k);
    const std::string piece = text.slice(line_start + row.start, line_start + row.end);
    std::vector<display_map::text_wrapper::FontPiece> pieces;
    // Font spans are looked up by offsets in the whole text, whereas the row's own offsets count
    // from the line's start.
    if (spans) pieces = font_pieces(*spans, line_start + row.start, line_start + row.end);
    // With no spans, or none returned for this row, the whole row is one piece without an
    // override.
    if (pieces.empty()) pieces.push_back({piece.size(), {}});
    std::vector<ui::TextRun> runs;
    std::vector<ui::FontRun> fonts;
    for (const auto& [len, override] : pieces) {
      const ui::Font applied = override.applied_to(font);
      const ui::FontId id = platform->font_id(applied);
      // Neighbouring pieces that resolve to the same font are joined, so pieces of 3 and 5 bytes
      // become one run of 8. Both lists grow together and keep matching entries.
      if (!fonts.empty() && fonts.back().font == id) {
        fonts.back().len += len;
        runs.back().len += len;
        continue;
      }
      fonts.push_back({len, id});
      runs.push_back(plain_runs(len, applied, color)[0]);
    }
    auto shaped = std::make_shared<const ui::LineLayout>(platform->layout_line(piece, font_size, fonts, paragraph));
    return LineLayout::InputLine::shaped(ui::ShapedLine(piece, std::move(shaped), std::move(runs)));
  };
}

}  // namespace

// Goes through the lines with a running offset into `runs`, which must hold the shown bytes of the
// lines back to back: whole lines with their breaks, or just the window's bytes when only some
// rows are shown. Masked text is counted in bullet bytes instead.
std::vector<LineLayout> shape_wrapped_lines(ui::TextSystem& text_system, float font_size, const rope::Rope& text,
                                            const display_map::text_wrapper::TextWrapper& wrapper,
                                            std::span<const std::size_t> lines, std::span<const ui::TextRun> runs,
                                            const std::optional<layout::WhitespaceIndicators>& indicators, bool masked,
                                            const PartialRows* partial) {
  std::vector<LineLayout> out;
  out.reserve(lines.size());
  std::size_t offset = 0;  // where the line (or its window) starts in the runs
  RunCutter cutter(runs);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t line = lines[i];
    const auto& item = line_item(wrapper, line);
    // Windows are matched to `lines` by index, so there has to be one for each line. Without
    // `partial` the window spans all rows.
    const RowWindow window = partial != nullptr ? partial->windows[i] : RowWindow{0, item.row_count()};
    const bool whole = window.first == 0 && window.end >= item.row_count();
    const std::size_t line_start = text.line_start(line);
    // The text the window shows, from `shown_from` in the line.
    const ByteRange bytes =
        whole ? ByteRange{line_start, line_start + text.line_len(line)} : window_bytes(text, wrapper, line, window);
    const std::size_t shown_from = bytes.start - line_start;
    // The window's bytes may include the line break; the minimum leaves it out, so it is never
    // shaped.
    const std::string line_text = text.slice(bytes.start, std::min(bytes.end, line_start + text.line_len(line)));
    // A masked line shows bullets, which have no direction.
    const ui::TextDirection paragraph = masked ? ui::TextDirection::Auto : line_direction(text, line);
    std::vector<ui::ShapedLine> rows;
    bool backgrounds = false;
    std::size_t at = offset;  // where the row starts in the runs
    for (std::size_t k = window.first; k < std::min(window.end, item.row_count()); ++k) {
      const ByteRange row = item.row(k);
      const std::string_view piece = std::string_view(line_text).substr(row.start - shown_from, row.end - row.start);
      const std::string bullets = masked ? bullets_for(piece) : std::string();
      const std::string_view shown = masked ? std::string_view(bullets) : piece;
      // Unmasked rows find their runs from their place in the line. Masked rows cannot, since
      // bullets may take a different number of bytes than the text they hide, so they continue
      // from the previous row's end.
      if (!masked) at = offset + row.start - shown_from;
      std::vector<ui::TextRun> row_runs = cutter.cut(at, at + shown.size());
      at += shown.size();
      // Has to be read before the runs are moved into the shaper on the next line.
      backgrounds |= any_background(row_runs);
      rows.push_back(shape_row(text_system, font_size, shown, std::move(row_runs), paragraph));
    }
    LineLayout laid_out;
    if (whole) {
      laid_out = LineLayout().lines(std::move(rows));
    } else {
      std::vector<std::size_t> ends;
      ends.reserve(item.row_count());
      // The ends of all rows are recorded, not just the shaped ones, so the layout knows which
      // bytes the left-out rows hold.
      for (std::size_t k = 0; k < item.row_count(); ++k) ends.push_back(item.row(k).end);
      // Dereferencing `partial` holds here: without it the window spans every row and the branch
      // above is taken.
      laid_out = LineLayout().partial(
          std::move(rows), window.first, std::move(ends),
          lazy_row_shaper(text, line_start, item, wrapper.font_spans(), *partial, font_size, paragraph));
    }
    if (!masked && item.wrap_indent() > 0 && laid_out.row_count() >= 2) {
      // A UTF-8 character takes at most four bytes, so this prefix holds all the indent's
      // characters without copying a long line: an indent of 8 needs at most 32 bytes.
      const std::string lead = text.slice(
          line_start, std::min(line_start + 4 * std::size_t{item.wrap_indent()}, line_start + text.line_len(line)));
      // The x where the indent ends in the first row. It is measured only when there is a second
      // row for it to apply to.
      laid_out.wrap_indent_x = laid_out.row(0).x_for_index(chars_prefix(lead, item.wrap_indent()));
    }
    laid_out.has_backgrounds = backgrounds;
    out.push_back(std::move(laid_out).with_whitespaces(indicators));
    // The line break: one byte, or one bullet of three.
    offset = masked ? at + 3 : offset + (bytes.end - bytes.start);
    // A whole line's bytes leave out its break, so it is added here: 10 bytes of text move the
    // offset by 11. A window that reaches the last row already counted it in window_bytes, and one
    // that stops earlier has none.
    if (whole && !masked) offset = offset + 1;
  }
  return out;
}

// Builds a row from left to right as text segments and token slots, with `at` as the next byte to
// place and `x` as its position. For row [10, 30) with a token at [15, 20), text 40 wide before it
// and a slot of 50, the segments are bytes 0 to 5 at x 0, 5 to 10 at x 40 and 10 to 20 at x 90.
display_map::inline_line::InputLine shape_token_row(ui::TextSystem& text_system, float font_size,
                                                    const rope::Rope& text, ByteRange row,
                                                    std::span<const ui::TextRun> runs, const TokenSlots& slots) {
  using display_map::inline_line::Segment;
  const std::string row_text = text.slice(row.start, row.end);
  std::vector<Segment> segments;
  float x = 0;
  std::size_t at = row.start;
  auto piece = [&](std::size_t end) {
    // Nothing lies between adjacent tokens, or before one that starts the row, so no empty segment
    // is added.
    if (end <= at) return;
    // Two bases are in play: the row's text counts from row.start and the runs from
    // slots.runs_start. With `at` 120, a row at 100 and runs from 40, the text is cut at 20 and
    // the runs at 80.
    ui::ShapedLine shaped =
        shape_row(text_system, font_size, std::string_view(row_text).substr(at - row.start, end - at),
                  runs_for_range(runs, 0, {at - slots.runs_start, end - slots.runs_start}));
    const float width = shaped.width();
    segments.push_back({std::move(shaped), at - row.start, end - row.start, x, width});
    x += width;
    at = end;
  };
  // Finds the first token that ends after the row's start, which needs the tokens in ascending
  // order. One ending exactly at the start belongs to an earlier row, while one reaching in from
  // there is kept.
  auto token = std::lower_bound(
      slots.tokens.begin(), slots.tokens.end(), row.start,
      [](const inline_tokens::InlineTokenSpan& t, std::size_t offset) { return t.range.end <= offset; });
  for (; token != slots.tokens.end() && token->range.start < row.end; ++token) {
    piece(std::max(at, token->range.start));
    // A token running past the row is cut at its end; the next row's search finds the same token
    // again.
    const std::size_t end = std::min(token->range.end, row.end);
    // A token that began on an earlier row has its chip there.
    const float width = token->range.start >= row.start ? slots.width_of(token->token) : 0;
    // A slot has no shaped text, only a width. A continued token still gets a segment of width 0,
    // so its bytes stay accounted for in the row.
    segments.push_back({std::nullopt, at - row.start, end - row.start, x, width});
    x += width;
    at = end;
  }
  piece(row.end);
  return display_map::inline_line::InputLine::segments(SharedString(row_text), std::move(segments), row.end - row.start,
                                                       x);
}

// Shapes every row of each line, with no row windows or masking. No running offset is needed, as
// shape_token_row places each row in the runs by its absolute position.
std::vector<LineLayout> shape_token_lines(ui::TextSystem& text_system, float font_size, const rope::Rope& text,
                                          const display_map::text_wrapper::TextWrapper& wrapper,
                                          std::span<const std::size_t> lines, std::span<const ui::TextRun> runs,
                                          const TokenSlots& slots,
                                          const std::optional<layout::WhitespaceIndicators>& indicators) {
  std::vector<LineLayout> out;
  out.reserve(lines.size());
  for (std::size_t line : lines) {
    const std::size_t start = text.line_start(line);
    const auto& item = line_item(wrapper, line);
    std::vector<display_map::inline_line::InputLine> rows;
    for (std::size_t k = 0; k < item.row_count(); ++k) {
      const ByteRange row = item.row(k);
      rows.push_back(shape_token_row(text_system, font_size, text, {start + row.start, start + row.end}, runs, slots));
    }
    float indent = 0;
    if (item.wrap_indent() > 0 && rows.size() >= 2) {
      // Measured while `rows` still owns the first row, since the rows are moved into the layout
      // next.
      indent = rows[0].x_for_index(chars_prefix(text.line(line), item.wrap_indent()));
    }
    LineLayout laid_out = LineLayout().inline_lines(std::move(rows));
    laid_out.wrap_indent_x = indent;
    out.push_back(std::move(laid_out).with_whitespaces(indicators));
  }
  return out;
}

LineLayout shape_placeholder(ui::TextSystem& text_system, float font_size, std::string_view placeholder,
                             std::span<const ui::TextRun> runs,
                             const std::optional<layout::WhitespaceIndicators>& indicators) {
  std::vector<ui::ShapedLine> rows;
  bool backgrounds = false;
  for (PlaceholderLine& line : placeholder_line_runs(placeholder, runs)) {
    // Checked before the line's runs are moved away; a background on one line marks the whole
    // layout.
    backgrounds |= any_background(line.runs);
    rows.push_back(shape_row(text_system, font_size, line.text, std::move(line.runs)));
  }
  LineLayout laid_out = LineLayout().lines(std::move(rows));
  laid_out.has_backgrounds = backgrounds;
  return std::move(laid_out).with_whitespaces(indicators);
}

LineLayout shape_single_row(ui::TextSystem& text_system, float font_size, std::string_view text,
                            std::span<const ui::TextRun> runs,
                            const std::optional<layout::WhitespaceIndicators>& indicators) {
  // The runs are copied, so the caller's span is still intact for the background check that
  // follows.
  LineLayout laid_out = LineLayout().lines({shape_row(text_system, font_size, text, {runs.begin(), runs.end()})});
  laid_out.has_backgrounds = any_background(runs);
  return std::move(laid_out).with_whitespaces(indicators);
}

LineLayout shape_placeholder_row(ui::TextSystem& text_system, float font_size, std::string_view placeholder,
                                 std::span<const ui::TextRun> runs, float width,
                                 const std::optional<layout::WhitespaceIndicators>& indicators) {
  const ui::TruncatedLine fitted = ui::truncate_line(text_system, placeholder, runs, font_size, width);
  // Truncation can change both the text and the run lengths, so the fitted pair is shaped instead
  // of the arguments.
  return shape_single_row(text_system, font_size, fitted.text, fitted.runs, indicators);
}

}  // namespace base::input::element
