#include "base/input/editor/display_map/font_spans.h"

#include <algorithm>
#include <limits>
#include <utility>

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

std::vector<ByteRange> changed_font_ranges(std::span<const FontSpan> spans, std::span<const FontSpan> other) {
  static constexpr std::size_t END = std::numeric_limits<std::size_t>::max();
  // The font of the byte at `at` (the wrapper's outside every span) and the offset where it may change next;
  // `i`, the first span not ending before `at`, only moves on.
  const auto font_at = [](std::span<const FontSpan> list, std::size_t& i, std::size_t at) {
    while (i < list.size() && list[i].end <= at) ++i;
    if (i == list.size()) return std::pair{FontOverride{}, END};
    if (list[i].start > at) return std::pair{FontOverride{}, list[i].start};
    return std::pair{list[i].font, list[i].end};
  };
  std::vector<ByteRange> changed;
  std::size_t i = 0;
  std::size_t j = 0;
  for (std::size_t at = 0; at != END;) {
    const auto [font, font_ends] = font_at(spans, i, at);
    const auto [other_font, other_ends] = font_at(other, j, at);
    const std::size_t next = std::min(font_ends, other_ends);
    if (font != other_font) {
      if (!changed.empty() && changed.back().end == at) {
        changed.back().end = next;
      } else {
        changed.push_back({at, next});
      }
    }
    at = next;
  }
  return changed;
}

}  // namespace base::input::display_map::text_wrapper
