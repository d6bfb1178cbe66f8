#include "base/input/editor/display_map/line_wrap.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "lib/unicode/grapheme.h"
#include "lib/unicode/line_break.h"
#include "lib/unicode/utf8.h"

namespace base::input::display_map::text_wrapper {
namespace {

constexpr std::size_t kAllRows = std::numeric_limits<std::size_t>::max();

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
                                                               float wrap_width,
                                                               std::span<const InlineMetric> metrics,
                                                               LineMeasurer& measurer) {
  const std::size_t n = line.size();
  auto metric = std::partition_point(metrics.begin(), metrics.end(),
                                     [&](const InlineMetric& m) { return m.end <= start; });
  std::vector<WrapFragment> fragments;
  std::size_t position = 0;
  bool has_element = false;
  for (; metric != metrics.end() && metric->start < start + n; ++metric) {
    if (metric->start < start || metric->end > start + n || metric->end < metric->start) continue;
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
  return std::min(count, kMaxWrapIndent);
}

// Grapheme ends of the line and the line-break opportunities among them, both ascending.
struct BreakPoints {
  std::vector<std::size_t> grapheme_ends;
  std::vector<std::size_t> candidates;
};

BreakPoints break_points(std::string_view line) {
  BreakPoints points;
  for (unicode::Segment grapheme : unicode::Graphemes(line)) points.grapheme_ends.push_back(grapheme.end);
  for (const unicode::LineBreak& opportunity : unicode::line_breaks(line)) {
    if (std::binary_search(points.grapheme_ends.begin(), points.grapheme_ends.end(), opportunity.offset)) {
      points.candidates.push_back(opportunity.offset);
    }
  }
  return points;
}

// Greedy fill: each row takes the longest run of graphemes that fits (found by galloping, then bisecting), ended
// at the last break opportunity inside it when there is one. Stops after `max_rows` ends.
std::vector<WrapBoundary> fill_rows(std::string_view line, float wrap_width, bool wrapping_indent,
                                    LineMeasurer& measurer, std::size_t max_rows) {
  const std::size_t n = line.size();
  const std::size_t indent = wrapping_indent && n > 0 ? leading_spaces(line) : 0;
  const float indent_width = indent > 0 ? measurer.width(line.substr(0, indent)) : 0.0f;
  const BreakPoints points = break_points(line);
  const std::vector<std::size_t>& g = points.grapheme_ends;

  std::vector<WrapBoundary> ends;
  std::size_t row_start = 0;
  std::size_t e = 0;
  while (e < g.size() && ends.size() < max_rows) {
    const float available = row_start == 0 ? wrap_width : wrap_width - indent_width;
    const std::size_t remaining = g.size() - e;
    auto fits = [&](std::size_t graphemes) {
      return measurer.width(line.substr(row_start, g[e + graphemes - 1] - row_start)) <= available;
    };
    std::size_t lo = 0;
    std::size_t hi = 1;
    // No text has a negative width, so with no room at all every row is one grapheme: found without shaping.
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

std::vector<WrapBoundary> row_ends(std::string_view line, std::size_t start, float wrap_width, const WrapSettings& settings,
                                   LineMeasurer& measurer, std::size_t max_rows) {
  if (auto with_metrics = row_ends_with_metrics(line, start, wrap_width, settings.metrics, measurer)) {
    if (with_metrics->size() > max_rows) with_metrics->resize(max_rows);
    return std::move(*with_metrics);
  }
  return fill_rows(line, wrap_width, settings.wrapping_indent, measurer, max_rows);
}

LineItem item_of(std::size_t len, const std::vector<WrapBoundary>& ends, std::uint32_t wrap_indent) {
  std::vector<std::size_t> offsets;
  offsets.reserve(ends.size());
  for (const WrapBoundary& end : ends) offsets.push_back(end.ix);
  return LineItem(len, std::move(offsets), wrap_indent);
}

}  // namespace

LineItem wrap_line(std::string_view line, std::size_t start, const WrapSettings& settings, LineMeasurer& measurer) {
  const std::size_t n = line.size();
  if (!settings.wrap_width) return LineItem(n, {}, 0);
  const float width = *settings.wrap_width;
  if (settings.wrapping_indent) {
    const std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, kAllRows);
    return item_of(n, ends, ends.empty() ? 0 : ends.back().next_indent);
  }
  // Without the indent, the first row is cut from the whole line and the rest wrapped as a line of its own.
  std::vector<WrapBoundary> ends = row_ends(line, start, width, settings, measurer, 1);
  if (ends.empty()) return LineItem(n, {}, 0);
  const std::size_t first = ends.front().ix;
  for (const WrapBoundary& end : row_ends(line.substr(first), start + first, width, settings, measurer, kAllRows)) {
    ends.push_back({first + end.ix, end.next_indent});
  }
  return item_of(n, ends, 0);
}

}  // namespace base::input::display_map::text_wrapper
