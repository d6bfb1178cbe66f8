#include "base/input/editor/display_map/line_wrap.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "lib/unicode/utf8.h"

namespace base::input::display_map::text_wrapper {
namespace {

// The fonts of a text shown wholly in the wrapper's font.
const FontSpanList NO_FONTS;

constexpr std::size_t ALL_ROWS = std::numeric_limits<std::size_t>::max();

// Keeps the boundaries that make rows: strictly increasing, after the line start and before its end.
std::vector<WrapBoundary> proper_row_ends(std::vector<WrapBoundary> boundaries, std::size_t len) {
  std::vector<WrapBoundary> ends;
  std::size_t previous = 0;
  for (const WrapBoundary& boundary : boundaries) {
    if (boundary.ix <= previous || boundary.ix >= len) continue;
    ends.push_back(boundary);
    previous = boundary.ix;
  }
  return ends;
}

// Lines that hold a whole metric on character boundaries are wrapped by the platform with those metrics as
// fixed-width elements; none when the line holds no such metric.
std::optional<std::vector<WrapBoundary>> row_ends_with_metrics(std::string_view line, std::size_t start,
                                                               float wrap_width, std::span<const InlineMetric> metrics,
                                                               LineMeasurer& measurer) {
  const std::size_t n = line.size();
  auto metric =
      std::partition_point(metrics.begin(), metrics.end(), [&](const InlineMetric& m) { return m.end <= start; });
  std::vector<WrapFragment> fragments;
  std::size_t position = 0;
  bool has_element = false;
  for (; metric != metrics.end() && metric->start < start + n; ++metric) {
    if (metric->start < start || metric->end > start + n || metric->end <= metric->start) continue;
    const std::size_t local_start = metric->start - start;
    const std::size_t local_end = metric->end - start;
    // A metric overlapping one already placed cannot be laid out beside it.
    if (local_start < position || !unicode::starts_char(line, local_start) || !unicode::starts_char(line, local_end)) {
      continue;
    }
    if (local_start > position) fragments.emplace_back(TextFragment{line.substr(position, local_start - position)});
    fragments.emplace_back(ElementFragment{metric->width, local_end - local_start});
    position = local_end;
    has_element = true;
  }
  if (!has_element) return std::nullopt;
  if (position < n) fragments.emplace_back(TextFragment{line.substr(position)});
  return proper_row_ends(measurer.wrap_line(fragments, wrap_width), n);
}

std::size_t leading_spaces(std::string_view line) {
  const std::size_t count = std::min(line.find_first_not_of(' '), line.size());
  return std::min(count, MAX_WRAP_INDENT);
}

// A stretch of a line: text, or an unbreakable element of a fixed width.
struct Piece {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string_view text;  // the stretch's text; unused for an element
  std::optional<float> element_width;
};

// The units a row is filled with (graphemes, and elements whole) by their ends, and the line-break opportunities
// among those ends: inside text by the line-breaking algorithm, and on both sides of an element.
struct BreakPoints {
  std::vector<std::size_t> unit_ends;
  std::vector<std::size_t> candidates;
};

BreakPoints break_points(std::span<const Piece> pieces) {
  BreakPoints points;
  for (const Piece& piece : pieces) {
    if (piece.element_width) {
      points.unit_ends.push_back(piece.end);
      points.candidates.push_back(piece.end);
      continue;
    }
    const std::size_t first = points.unit_ends.size();
    for (unicode::Segment grapheme : unicode::Graphemes(piece.text))
      points.unit_ends.push_back(piece.start + grapheme.end);
    for (const unicode::LineBreak& opportunity : unicode::line_breaks(piece.text)) {
      const std::size_t at = piece.start + opportunity.offset;
      if (std::binary_search(points.unit_ends.begin() + static_cast<std::ptrdiff_t>(first), points.unit_ends.end(),
                             at)) {
        points.candidates.push_back(at);
      }
    }
  }
  return points;
}

// How the text of a line is measured: in the fonts it shows in, the spans addressed by offsets of the whole text.
struct LineFonts {
  const FontSpanList& spans = NO_FONTS;
  std::size_t line_start = 0;

  // The width of `text`, which starts at byte `from` of the line.
  float width(std::string_view text, std::size_t from, LineMeasurer& measurer) const {
    const std::size_t start = line_start + from;
    const std::vector<FontPiece> pieces = font_pieces(spans, start, start + text.size());
    return pieces.empty() ? measurer.width(text) : measurer.styled_width(text, pieces);
  }
};

// The width of the bytes [from, to) of the line, which start and end on unit boundaries: text shaped piece by
// piece, elements at their fixed widths.
float measure(std::span<const Piece> pieces, std::size_t from, std::size_t to, const LineFonts& fonts,
              LineMeasurer& measurer) {
  auto piece = std::partition_point(pieces.begin(), pieces.end(), [from](const Piece& p) { return p.end <= from; });
  float width = 0;
  for (; piece != pieces.end() && piece->start < to; ++piece) {
    if (piece->element_width) {
      width += *piece->element_width;
      continue;
    }
    const std::size_t a = std::max(from, piece->start) - piece->start;
    const std::size_t b = std::min(to, piece->end) - piece->start;
    width += fonts.width(piece->text.substr(a, b - a), piece->start + a, measurer);
  }
  return width;
}

// The units of a line with elements, all found before the fill.
class PieceUnits {
 public:
  PieceUnits(std::span<const Piece> pieces, LineMeasurer& measurer)
      : pieces_(pieces), points_(break_points(pieces)), measurer_(measurer) {}
  // The units after `row_start`, which is 0 or a unit end, are numbered from 0.
  void start_row(std::size_t row_start) {
    const std::vector<std::size_t>& g = points_.unit_ends;
    first_ = static_cast<std::size_t>(std::upper_bound(g.begin(), g.end(), row_start) - g.begin());
  }
  // How many of the first `count` units of the row the line has.
  std::size_t known(std::size_t count) const { return std::min(count, points_.unit_ends.size() - first_); }
  std::size_t unit_end(std::size_t k) const { return points_.unit_ends[first_ + k]; }
  // The last opportunity at or before `at`; 0 when there is none.
  std::size_t opportunity_at_or_before(std::size_t at) const {
    const std::vector<std::size_t>& c = points_.candidates;
    const auto after = std::upper_bound(c.begin(), c.end(), at);
    return after == c.begin() ? 0 : *(after - 1);
  }
  float width(std::size_t from, std::size_t to) const { return measure(pieces_, from, to, LineFonts{}, measurer_); }

 private:
  std::span<const Piece> pieces_;
  BreakPoints points_;
  LineMeasurer& measurer_;
  std::size_t first_ = 0;
};

// The units of a plain line, found row by row as the fill reaches them: the graphemes from the row's start on, and
// the opportunities asked of the line-breaking algorithm where the row may end. Filling a few rows of a long line
// reads only those rows' text.
class LineUnits {
 public:
  LineUnits(std::string_view line, const LineFonts& fonts, LineMeasurer& measurer)
      : line_(line), breaks_(line), fonts_(fonts), measurer_(measurer) {}
  void start_row(std::size_t row_start) {
    row_start_ = row_start;
    ends_.clear();
    opportunities_.clear();
  }
  std::size_t known(std::size_t count) {
    while (ends_.size() < count) {
      const std::size_t at = ends_.empty() ? row_start_ : ends_.back();
      if (at >= line_.size()) break;
      // `at` ends a grapheme, so the grapheme after it is found from there alone.
      ends_.push_back(at + (*unicode::Graphemes(line_.substr(at)).begin()).end);
    }
    return std::min(count, ends_.size());
  }
  std::size_t unit_end(std::size_t k) const { return ends_[k]; }
  // How many of the row's first `count` opportunities the line has: those after the row's start that end a
  // grapheme (only there may a row end), the line's end the last.
  // Those past `limit` are left out.
  std::size_t known_opportunities(std::size_t count, std::size_t limit) {
    while (opportunities_.size() < count) {
      const std::size_t from = opportunities_.empty() ? row_start_ : opportunities_.back();
      if (from >= line_.size()) break;
      std::size_t next = breaks_.after(from);
      while (next < line_.size() && !unicode::is_grapheme_boundary(line_, next)) next = breaks_.after(next);
      if (next > limit) break;
      opportunities_.push_back(next);
    }
    return std::min(count, opportunities_.size());
  }
  std::size_t opportunity(std::size_t k) const { return opportunities_[k]; }
  // Opportunities count only where a grapheme ends; those at or before the row's start are never used.
  std::size_t opportunity_at_or_before(std::size_t at) {
    std::size_t found = breaks_.at_or_before(at);
    while (found > row_start_ && !unicode::is_grapheme_boundary(line_, found)) found = breaks_.before(found);
    return found;
  }
  float width(std::size_t from, std::size_t to) const {
    return fonts_.width(line_.substr(from, to - from), from, measurer_);
  }
  std::string_view text() const { return line_; }

 private:
  std::string_view line_;
  unicode::LineBreakCursor breaks_;
  LineFonts fonts_;
  LineMeasurer& measurer_;
  std::size_t row_start_ = 0;
  std::vector<std::size_t> ends_;
  std::vector<std::size_t> opportunities_;
};

// How rows are filled: the width, and the indent of continuation rows (its byte count and its width).
struct Fill {
  float wrap_width = 0;
  std::size_t indent = 0;
  float indent_width = 0;
};

// The largest count of the items that `fits` (true up to some count, false beyond it), 0 when none does: found by
// galloping from `guess` up or down, then bisecting. `known(count)` gives how many of the first `count` items there
// are, finding them as asked. The first `unit_steps` steps of the gallop go one item each, the later ones twice as
// far as the one before: a guess that is seldom more than an item or two off finds the count in a step or two
// more, and one far off in a few doublings.
template <class Known, class Fits>
std::size_t fitting_count(Known&& known, Fits&& fits, std::size_t guess, std::size_t unit_steps = 1) {
  guess = known(std::max<std::size_t>(guess, 1));
  if (guess == 0) return 0;
  std::size_t lo = 0;
  std::size_t hi = 0;
  std::size_t steps = 0;
  const auto next_step = [&](std::size_t step) { return ++steps < unit_steps ? 1 : 2 * step; };
  if (fits(guess)) {
    lo = guess;
    for (std::size_t step = 1;; step = next_step(step)) {
      const std::size_t next = known(lo + step);
      if (next == lo) return lo;
      if (!fits(next)) {
        hi = next;
        break;
      }
      lo = next;
    }
  } else {
    hi = guess;
    for (std::size_t step = 1; hi > 1; step = next_step(step)) {
      const std::size_t next = hi > step ? hi - step : 1;
      if (fits(next)) {
        lo = next;
        break;
      }
      hi = next;
    }
  }
  while (lo + 1 < hi) {
    const std::size_t mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

// Greedy fill of one row of a line of `n` bytes: the row takes the longest run of units that fits, ended at the
// last break opportunity inside it when there is one. On the first row an opportunity counts only beyond the
// indent. None when the rest of the line is the last row.
template <class Units>
std::optional<std::size_t> next_row_end_by_units(Units& units, std::size_t n, const Fill& fill, std::size_t row_start) {
  units.start_row(row_start);
  if (units.known(1) == 0) return std::nullopt;
  const float available = row_start == 0 ? fill.wrap_width : fill.wrap_width - fill.indent_width;
  auto fits = [&](std::size_t count) { return units.width(row_start, units.unit_end(count - 1)) <= available; };
  // No text has a negative width, so with no room at all every row is one unit: found without shaping.
  const std::size_t count = available > 0 ? fitting_count([&](std::size_t c) { return units.known(c); }, fits, 1) : 0;
  const std::size_t fitting_end = units.unit_end(std::max<std::size_t>(count, 1) - 1);
  if (fitting_end == n) return std::nullopt;
  const std::size_t opportunity = units.opportunity_at_or_before(fitting_end);
  if (opportunity > row_start && (row_start > 0 || opportunity > fill.indent)) return opportunity;
  return fitting_end;
}

std::optional<std::size_t> next_row_end(PieceUnits& units, std::size_t n, const Fill& fill, std::size_t row_start,
                                        std::size_t /*guess*/, RowEstimate* /*estimate*/) {
  return next_row_end_by_units(units, n, fill, row_start);
}

// The same fill for a plain line, searched among the row's opportunities first: a row that has one ends at the last
// that fits (a text is never narrower than its start, so that is the last opportunity up to the longest run of units
// that fits), and the search starts at the opportunity nearest `guess` bytes on, the length of a row near it, or
// where the widths learnt from the texts measured before (`estimate`, which this row's measurements then teach)
// put the row's end. A row takes a few measurements rather than one for each doubling of its length.
std::optional<std::size_t> next_row_end(LineUnits& units, std::size_t n, const Fill& fill, std::size_t row_start,
                                        std::size_t guess, RowEstimate* estimate) {
  units.start_row(row_start);
  const float available = row_start == 0 ? fill.wrap_width : fill.wrap_width - fill.indent_width;
  if (estimate != nullptr && estimate->learnt() && available > 0) {
    guess = estimate->fitting_bytes(units.text().substr(row_start), available);
  }
  // Opportunities are looked at only within twice the guessed length: a row never measures far past its end.
  const std::size_t limit = row_start + std::max<std::size_t>(2 * guess, 256);
  if (available > 0 && units.known_opportunities(1, limit) == 1) {
    std::size_t guess_count = 1;
    while (units.known_opportunities(guess_count + 1, limit) > guess_count &&
           units.opportunity(guess_count) <= row_start + guess) {
      ++guess_count;
    }
    // The longest text measured that fits, which the estimate learns from: most often the row.
    std::size_t fitting_end = row_start;
    float fitting_width = 0;
    const auto fits = [&](std::size_t count) {
      const std::size_t end = units.opportunity(count - 1);
      const float width = units.width(row_start, end);
      if (width > available) return false;
      if (end > fitting_end) {
        fitting_end = end;
        fitting_width = width;
      }
      return true;
    };
    // The guess is mostly the row's end or an opportunity or two beside it.
    constexpr std::size_t UNIT_STEPS = 3;
    const std::size_t count = fitting_count([&](std::size_t c) { return units.known_opportunities(c, limit); }, fits,
                                            guess_count, UNIT_STEPS);
    // An estimate that found the row's end at once is kept as it is, which spares the rows a text has measured before
    // (found in the measurer's cache) a pass over their text.
    if (estimate != nullptr && count != guess_count) {
      estimate->learn(units.text().substr(row_start, fitting_end - row_start), fitting_width);
    }
    // When every opportunity within the limit fits, the row may end past it: the search by units decides.
    const bool beyond =
        count > 0 && units.known_opportunities(count + 1, limit) == count && units.opportunity(count - 1) != n;
    if (count > 0 && !beyond) {
      const std::size_t opportunity = units.opportunity(count - 1);
      if (opportunity == n) return std::nullopt;
      if (row_start > 0 || opportunity > fill.indent) return opportunity;
    }
  }
  return next_row_end_by_units(units, n, fill, row_start);
}

// Row after row from the line's start. Stops after `max_rows` ends.
template <class Units>
std::vector<WrapBoundary> fill_rows(Units& units, std::size_t n, const Fill& fill, std::size_t max_rows,
                                    RowEstimate* estimate) {
  std::vector<WrapBoundary> ends;
  std::size_t row_start = 0;
  while (ends.size() < max_rows) {
    // Each row's search starts at the length of the row before it, or where the estimate puts its end.
    const std::size_t guess = ends.size() < 2 ? 0 : ends.back().ix - ends[ends.size() - 2].ix;
    const std::optional<std::size_t> end = next_row_end(units, n, fill, row_start, guess, estimate);
    if (!end) break;
    ends.push_back({*end, static_cast<std::uint32_t>(fill.indent)});
    row_start = *end;
  }
  return ends;
}

Fill plain_fill(std::string_view line, float wrap_width, bool wrapping_indent, const LineFonts& fonts,
                LineMeasurer& measurer) {
  const std::size_t indent = wrapping_indent && !line.empty() ? leading_spaces(line) : 0;
  return {wrap_width, indent, indent > 0 ? fonts.width(line.substr(0, indent), 0, measurer) : 0.0f};
}

std::vector<WrapBoundary> fill_plain_rows(std::string_view line, float wrap_width, bool wrapping_indent,
                                          const LineFonts& fonts, LineMeasurer& measurer, std::size_t max_rows,
                                          RowEstimate* estimate) {
  LineUnits units(line, fonts, measurer);
  return fill_rows(units, line.size(), plain_fill(line, wrap_width, wrapping_indent, fonts, measurer), max_rows,
                   estimate);
}

std::vector<WrapBoundary> row_ends(std::string_view line, std::size_t start, float wrap_width,
                                   const WrapSettings& settings, LineMeasurer& measurer, std::size_t max_rows,
                                   RowEstimate* estimate) {
  if (auto with_metrics = row_ends_with_metrics(line, start, wrap_width, settings.metrics, measurer)) {
    if (with_metrics->size() > max_rows) with_metrics->resize(max_rows);
    return std::move(*with_metrics);
  }
  return fill_plain_rows(line, wrap_width, settings.wrapping_indent, LineFonts{settings.fonts, start}, measurer,
                         max_rows, estimate);
}

LineItem item_of(std::size_t len, const std::vector<WrapBoundary>& ends, std::uint32_t wrap_indent) {
  std::vector<std::size_t> offsets;
  offsets.reserve(ends.size());
  for (const WrapBoundary& end : ends) offsets.push_back(end.ix);
  return LineItem(len, std::move(offsets), wrap_indent);
}

// Where the estimate keeps a byte's width: its own below 128, any other byte's at 128.
std::size_t slot_of(char c) { return std::min<std::size_t>(static_cast<unsigned char>(c), 128); }

}  // namespace

void RowEstimate::learn(std::string_view text, float width) {
  if (text.empty() || !(width > 0)) return;
  const float average = width / static_cast<float>(text.size());
  if (!learnt()) advance_.fill(average);
  width_per_byte_ = average;
  // Each byte's share of the difference is as large as its count, which makes the text's own width the next
  // time halfway closer to the one measured.
  std::array<std::uint32_t, 129> counts{};
  float predicted = 0;
  float norm = 0;  // the sum of the counts' squares
  for (const char c : text) {
    const std::size_t slot = slot_of(c);
    predicted += advance_[slot];
    norm += static_cast<float>(2 * counts[slot] + 1);
    ++counts[slot];
  }
  const float step = 0.5f * (width - predicted) / norm;
  for (const char c : text) {
    const std::size_t slot = slot_of(c);
    if (counts[slot] == 0) continue;
    advance_[slot] = std::max(0.0f, advance_[slot] + step * static_cast<float>(counts[slot]));
    counts[slot] = 0;
  }
}

std::size_t RowEstimate::fitting_bytes(std::string_view text, float available) const {
  // A byte counts at least a quarter of the average, so that widths learnt too small never send the search far
  // past the row.
  const float least = width_per_byte_ / 4;
  float width = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    width += std::max(least, advance_[slot_of(text[k])]);
    if (width > available) return k;
  }
  return text.size();
}

std::vector<WrapBoundary> wrap_fragments(std::span<const WrapFragment> fragments, float wrap_width,
                                         LineMeasurer& measurer) {
  std::vector<Piece> pieces;
  std::size_t offset = 0;
  for (const WrapFragment& fragment : fragments) {
    if (const auto* text = std::get_if<TextFragment>(&fragment)) {
      if (text->text.empty()) continue;
      pieces.push_back({offset, offset + text->text.size(), text->text, std::nullopt});
    } else {
      const auto& element = std::get<ElementFragment>(fragment);
      if (element.len == 0) continue;  // covers no byte, so no row can end around it
      pieces.push_back({offset, offset + element.len, {}, element.width});
    }
    offset = pieces.back().end;
  }
  PieceUnits units(pieces, measurer);
  return fill_rows(units, offset, Fill{wrap_width, 0, 0}, ALL_ROWS, nullptr);
}

std::size_t closest_boundary_in_row(std::string_view line, std::size_t start, ByteRange row, std::size_t indent,
                                    float x, const FontSpanList& fonts, LineMeasurer& measurer) {
  const LineFonts line_fonts{fonts, start};
  if (row.start > 0 && indent > 0) x -= line_fonts.width(line.substr(0, std::min(indent, line.size())), 0, measurer);
  const std::string_view text = line.substr(row.start, row.end - row.start);
  std::vector<std::size_t> boundaries{0};
  for (std::size_t at = 0; at < text.size();) {
    at = std::max(at + 1, unicode::next_grapheme_boundary(text, at));
    boundaries.push_back(std::min(at, text.size()));
  }
  const auto prefix_width = [&](std::size_t b) {
    return b == 0 ? 0.0f : line_fonts.width(text.substr(0, b), row.start, measurer);
  };
  // Prefix widths grow with the prefix: the first boundary at or past `x`, or the one before it when nearer.
  std::size_t lo = 0;
  std::size_t hi = boundaries.size() - 1;
  if (prefix_width(boundaries[hi]) <= x) return row.start + boundaries[hi];
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (prefix_width(boundaries[mid]) < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo > 0 && x - prefix_width(boundaries[lo - 1]) < prefix_width(boundaries[lo]) - x) --lo;
  return row.start + boundaries[lo];
}

LineItem wrap_line(std::string_view line, std::size_t start, const WrapSettings& settings, LineMeasurer& measurer,
                   RowEstimate* estimate) {
  const std::size_t n = line.size();
  if (!settings.wrap_width) return LineItem(n, {}, 0);
  const float width = *settings.wrap_width;
  if (settings.wrapping_indent) {
    const std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, ALL_ROWS, estimate);
    return item_of(n, ends, ends.empty() ? 0 : ends.back().next_indent);
  }
  // Without the indent, the first row is cut from the whole line and the rest wrapped as a line of its own.
  std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, 1, estimate);
  if (ends.empty()) return LineItem(n, {}, 0);
  const std::size_t first = ends.front().ix;
  for (const WrapBoundary& end :
       row_ends(line.substr(first), start + first, width, settings, measurer, ALL_ROWS, estimate)) {
    ends.push_back({first + end.ix, end.next_indent});
  }
  return item_of(n, ends, 0);
}

LineItem rewrap_line(const LineItem& old, std::string_view line, std::size_t start, ByteRange edited,
                     std::size_t inserted_len, const WrapSettings& settings, LineMeasurer& measurer) {
  const std::size_t n = line.size();
  // The old rows hold where the line's indent and its fixed-width elements are unchanged and the old line is the one
  // edited; anything else is wrapped afresh.
  const std::size_t spaces = std::min(line.find_first_not_of(' '), n);
  // The indent, the line's leading spaces, is kept by an edit after them, and by an insertion that leaves it as wide
  // (a letter typed at the start of a paragraph): the old line is the new one without the inserted bytes.
  const bool keeps_indent =
      spaces < edited.start ||
      (edited.start == edited.end && edited.start + inserted_len <= n &&
       leading_spaces(line) ==
           std::min(edited.start + leading_spaces(line.substr(edited.start + inserted_len)), MAX_WRAP_INDENT));
  const bool keeps_rows = settings.wrap_width && settings.wrapping_indent && settings.metrics.empty() &&
                          edited.start <= edited.end && edited.end <= old.len() &&
                          old.len() - (edited.end - edited.start) + inserted_len == n && keeps_indent;
  if (!keeps_rows || old.row_count() < 3) return wrap_line(line, start, settings, measurer);

  // A row's end hangs on the text a little past it (the next word, what may not start a row), so the fill starts
  // two rows before the edit.
  const std::size_t edit_row = old.row_of(edited.start, false).value_or(old.row_count() - 1);
  const std::size_t first_row = edit_row >= 2 ? edit_row - 2 : 0;
  std::vector<std::size_t> ends;
  for (std::size_t k = 0; k < first_row; ++k) ends.push_back(old.row(k).end);

  const LineFonts fonts{settings.fonts, start};
  const Fill fill = plain_fill(line, *settings.wrap_width, true, fonts, measurer);
  LineUnits units(line, fonts, measurer);
  const std::size_t edit_end = edited.start + inserted_len;  // in the new line
  // Old row ends k, for k of the rows but the last.
  const std::size_t old_ends = old.row_count() - 1;
  std::size_t row_start = old.row(first_row).start;
  // Each row's search starts at the length of the old row that started nearest.
  const auto guess = [&](std::size_t start) {
    const std::size_t at = start < edited.start ? start : start + edited.end - edit_end;
    const ByteRange row = old.row(old.row_of(std::min(at, old.len()), false).value_or(old.row_count() - 1));
    return row.end - row.start;
  };
  while (const std::optional<std::size_t> end = next_row_end(units, n, fill, row_start, guess(row_start), nullptr)) {
    ends.push_back(*end);
    // A whole row after the edit that ends where an old row ended (moved by the edit): the fill from there goes
    // over the same text as before, so the old rows follow.
    if (row_start >= edit_end) {
      const std::size_t was = *end + edited.end - edit_end;
      std::size_t lo = 0;
      std::size_t hi = old_ends;
      while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (old.row(mid).end < was) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
      if (lo < old_ends && old.row(lo).end == was) {
        for (std::size_t k = lo + 1; k < old_ends; ++k) ends.push_back(old.row(k).end + edit_end - edited.end);
        break;
      }
    }
    row_start = *end;
  }
  const auto indent = static_cast<std::uint32_t>(ends.empty() ? 0 : fill.indent);
  return LineItem(n, std::move(ends), indent);
}

}  // namespace base::input::display_map::text_wrapper
