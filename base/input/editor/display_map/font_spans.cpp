#include "base/input/editor/display_map/font_spans.h"

#include <algorithm>

namespace base::input::display_map::text_wrapper {

ui::Font FontOverride::applied_to(ui::Font font) const {
  if (weight) font.weight = *weight;
  if (style) font.style = *style;
  return font;
}

std::vector<FontSpan> adjust_font_spans(const std::vector<FontSpan>& spans, ByteRange edited,
                                        std::size_t inserted_len) {
  const std::size_t e = edited.start;
  const std::size_t f = std::max(edited.start, edited.end);
  // Offsets at or after the edit's end keep their distance from it.
  const auto moved = [&](std::size_t x) { return x - f + e + inserted_len; };
  std::vector<FontSpan> out;
  out.reserve(spans.size());
  for (const FontSpan& span : spans) {
    FontSpan next = span;
    if (span.end <= e) {
      // Wholly before the edit; text inserted at its end stays out of it.
    } else if (span.start >= f) {
      next.start = moved(span.start);
      next.end = moved(span.end);
    } else if (span.start < e && span.end > f) {
      next.end = moved(span.end);
    } else {
      next.start = span.start < e ? span.start : e + inserted_len;
      next.end = span.end > f ? moved(span.end) : e;
    }
    if (next.start < next.end) out.push_back(next);
  }
  return out;
}

std::vector<FontPiece> font_pieces(std::span<const FontSpan> spans, std::size_t from, std::size_t to) {
  auto span = std::partition_point(spans.begin(), spans.end(), [from](const FontSpan& s) { return s.end <= from; });
  std::vector<FontPiece> pieces;
  if (span == spans.end() || span->start >= to) return pieces;
  std::size_t at = from;
  for (; span != spans.end() && span->start < to; ++span) {
    const std::size_t start = std::max(span->start, from);
    const std::size_t end = std::min(span->end, to);
    if (start > at) pieces.push_back({start - at, {}});
    pieces.push_back({end - start, span->font});
    at = end;
  }
  if (at < to) pieces.push_back({to - at, {}});
  return pieces;
}

}  // namespace base::input::display_map::text_wrapper
