#include "base/input/editor/display_map/line_wrap.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "lib/unicode/utf8.h"

namespace base::input::display_map::text_wrapper {
namespace {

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
  std::span<const FontSpan> spans;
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

// Greedy fill: each row takes the longest run of units that fits (found by galloping, then bisecting), ended at
// the last break opportunity inside it when there is one. On the first row an opportunity counts only beyond the
// indent. Stops after `max_rows` ends.
std::vector<WrapBoundary> fill_rows(std::span<const Piece> pieces, float wrap_width, std::size_t indent,
                                    float indent_width, const LineFonts& fonts, LineMeasurer& measurer,
                                    std::size_t max_rows) {
  const std::size_t n = pieces.empty() ? 0 : pieces.back().end;
  const BreakPoints points = break_points(pieces);
  const std::vector<std::size_t>& g = points.unit_ends;

  std::vector<WrapBoundary> ends;
  std::size_t row_start = 0;
  std::size_t e = 0;
  while (e < g.size() && ends.size() < max_rows) {
    const float available = row_start == 0 ? wrap_width : wrap_width - indent_width;
    const std::size_t remaining = g.size() - e;
    auto fits = [&](std::size_t units) {
      return measure(pieces, row_start, g[e + units - 1], fonts, measurer) <= available;
    };
    std::size_t lo = 0;
    std::size_t hi = 1;
    // No text has a negative width, so with no room at all every row is one unit: found without shaping.
    if (available > 0) {
      while (fits(hi)) {
        lo = hi;
        if (hi == remaining) break;
        hi = std::min(2 * hi, remaining);
      }
      while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
      }
    }
    const std::size_t fitting_end = g[e + std::max<std::size_t>(lo, 1) - 1];
    if (fitting_end == n) break;
    auto after = std::upper_bound(points.candidates.begin(), points.candidates.end(), fitting_end);
    std::size_t end = fitting_end;
    if (after != points.candidates.begin()) {
      const std::size_t opportunity = *(after - 1);
      if (opportunity > row_start && (row_start > 0 || opportunity > indent)) end = opportunity;
    }
    ends.push_back({end, static_cast<std::uint32_t>(indent)});
    row_start = end;
    e = static_cast<std::size_t>(std::upper_bound(g.begin(), g.end(), row_start) - g.begin());
  }
  return ends;
}

std::vector<WrapBoundary> fill_plain_rows(std::string_view line, float wrap_width, bool wrapping_indent,
                                          const LineFonts& fonts, LineMeasurer& measurer, std::size_t max_rows) {
  const std::size_t indent = wrapping_indent && !line.empty() ? leading_spaces(line) : 0;
  const float indent_width = indent > 0 ? fonts.width(line.substr(0, indent), 0, measurer) : 0.0f;
  const Piece whole{0, line.size(), line, std::nullopt};
  return fill_rows(std::span(&whole, 1), wrap_width, indent, indent_width, fonts, measurer, max_rows);
}

std::vector<WrapBoundary> row_ends(std::string_view line, std::size_t start, float wrap_width,
                                   const WrapSettings& settings, LineMeasurer& measurer, std::size_t max_rows) {
  if (auto with_metrics = row_ends_with_metrics(line, start, wrap_width, settings.metrics, measurer)) {
    if (with_metrics->size() > max_rows) with_metrics->resize(max_rows);
    return std::move(*with_metrics);
  }
  return fill_plain_rows(line, wrap_width, settings.wrapping_indent, LineFonts{settings.fonts, start}, measurer,
                         max_rows);
}

LineItem item_of(std::size_t len, const std::vector<WrapBoundary>& ends, std::uint32_t wrap_indent) {
  std::vector<std::size_t> offsets;
  offsets.reserve(ends.size());
  for (const WrapBoundary& end : ends) offsets.push_back(end.ix);
  return LineItem(len, std::move(offsets), wrap_indent);
}

}  // namespace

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
  return fill_rows(pieces, wrap_width, 0, 0, LineFonts{}, measurer, ALL_ROWS);
}

LineItem wrap_line(std::string_view line, std::size_t start, const WrapSettings& settings, LineMeasurer& measurer) {
  const std::size_t n = line.size();
  if (!settings.wrap_width) return LineItem(n, {}, 0);
  const float width = *settings.wrap_width;
  if (settings.wrapping_indent) {
    const std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, ALL_ROWS);
    return item_of(n, ends, ends.empty() ? 0 : ends.back().next_indent);
  }
  // Without the indent, the first row is cut from the whole line and the rest wrapped as a line of its own.
  std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, 1);
  if (ends.empty()) return LineItem(n, {}, 0);
  const std::size_t first = ends.front().ix;
  for (const WrapBoundary& end : row_ends(line.substr(first), start + first, width, settings, measurer, ALL_ROWS)) {
    ends.push_back({first + end.ix, end.next_indent});
  }
  return item_of(n, ends, 0);
}

}  // namespace base::input::display_map::text_wrapper
