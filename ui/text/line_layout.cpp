#include "ui/text/line_layout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The position among the carets of the first grapheme starting at or after `index`.
std::size_t caret_position(const LineLayout& line, std::size_t index) {
  return static_cast<std::size_t>(std::lower_bound(line.carets.begin(), line.carets.end(), index,
                                                   [](const Caret& c, std::size_t i) { return c.index < i; }) -
                                  line.carets.begin());
}

// The edges of the grapheme at caret position `k`: kept for a line that needs them, else from its caret to the
// next one's.
GlyphEdges edges_of(const LineLayout& line, std::size_t k) {
  if (!line.edges.empty()) return line.edges[k];
  return {line.carets[k].x, k + 1 < line.carets.size() ? line.carets[k + 1].x : line.width};
}

// The grapheme whose glyphs [left, right) hold `x`, as the position of its caret; carets.size() when none does.
std::size_t grapheme_under(const LineLayout& line, Pixels x) {
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    const GlyphEdges e = edges_of(line, k);
    if (x >= e.left() && x < e.right()) return k;
  }
  return line.carets.size();
}

// The grapheme whose glyphs lie nearest to `x`.
std::size_t grapheme_nearest(const LineLayout& line, Pixels x) {
  std::size_t nearest = 0;
  Pixels best = 0;
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    const GlyphEdges e = edges_of(line, k);
    const Pixels distance = std::max({e.left() - x, x - e.right(), 0.0f});
    if (k == 0 || distance < best) {
      nearest = k;
      best = distance;
    }
  }
  return nearest;
}

// Glyph stretches closer than this count as touching: neighbouring glyphs meet up to rounding and kerning.
constexpr Pixels TOUCHING = 0.5f;

}  // namespace

Pixels LineLayout::x_for_index(std::size_t index) const {
  const std::size_t k = caret_position(*this, index);
  return k == carets.size() ? width : carets[k].x;
}

Pixels LineLayout::caret_x(std::size_t index) const {
  if (carets.empty() || index > carets.back().index) return end_caret.value_or(right_to_left ? 0 : width);
  return x_for_index(index);
}

std::vector<XSpan> LineLayout::spans(std::size_t start, std::size_t end) const {
  std::vector<XSpan> out;
  if (start >= end) return out;
  if (edges.empty()) {
    out.push_back({x_for_index(start), x_for_index(end)});
    return out;
  }
  const std::size_t last = caret_position(*this, end);
  for (std::size_t k = caret_position(*this, start); k < last; ++k) {
    if (edges[k].right() > edges[k].left()) out.push_back({edges[k].left(), edges[k].right()});
  }
  return joined_spans(std::move(out));
}

std::vector<XSpan> joined_spans(std::vector<XSpan> spans) {
  std::sort(spans.begin(), spans.end(), [](const XSpan& a, const XSpan& b) { return a.left < b.left; });
  std::size_t joined = 0;
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].left <= spans[joined].right + TOUCHING) {
      spans[joined].right = std::max(spans[joined].right, spans[k].right);
    } else {
      spans[++joined] = spans[k];
    }
  }
  if (!spans.empty()) spans.resize(joined + 1);
  return spans;
}

std::optional<std::size_t> LineLayout::index_for_x(Pixels x) const {
  if (x < 0 || x > width) return std::nullopt;
  const std::size_t k = grapheme_under(*this, x);
  return k < carets.size() ? carets[k].index : len;
}

std::size_t LineLayout::closest_index_for_x(Pixels x) const {
  if (carets.empty()) return len;
  const std::size_t first = carets.front().index;
  if (x <= 0) return right_to_left ? len : first;
  std::size_t k = grapheme_under(*this, x);
  if (k == carets.size()) {
    if (x >= width) return right_to_left ? first : len;
    k = grapheme_nearest(*this, x);
  }
  const GlyphEdges e = edges_of(*this, k);
  const std::size_t end = k + 1 < carets.size() ? carets[k + 1].index : len;
  return std::fabs(x - e.lead) < std::fabs(e.trail - x) ? carets[k].index : end;
}

Pixels CaretWalk::x_for_index(std::size_t index) {
  const std::vector<Caret>& carets = line_->carets;
  if (at_ > carets.size() || (at_ > 0 && carets[at_ - 1].index >= index)) {
    at_ = static_cast<std::size_t>(std::lower_bound(carets.begin(), carets.end(), index,
                                                    [](const Caret& c, std::size_t i) { return c.index < i; }) -
                                   carets.begin());
  }
  while (at_ < carets.size() && carets[at_].index < index) ++at_;
  return at_ == carets.size() ? line_->width : carets[at_].x;
}

namespace {

// The end of the bytes [start, end) without the blanks that close them: trailing blanks hang past the row's end
// and a row's closing line feed takes no room.
std::size_t trimmed_end(std::string_view text, std::size_t start, std::size_t end) {
  auto hangs = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (end > start && hangs(text[end - 1])) --end;
  return end;
}

}  // namespace

Pixels trimmed_width(const LineLayout& line, std::string_view text, std::size_t start, std::size_t end) {
  return line.x_for_index(trimmed_end(text, start, end)) - line.x_for_index(start);
}

Pixels trimmed_width(CaretWalk& from, CaretWalk& to, std::string_view text, std::size_t start, std::size_t end) {
  return to.x_for_index(trimmed_end(text, start, end)) - from.x_for_index(start);
}

}  // namespace ui
