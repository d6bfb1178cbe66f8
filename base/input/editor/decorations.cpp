/*
 * Hashes the look of a decoration so that equal looks can be shared, marks which bytes continue a
 * character, and computes where an edit leaves a stored range. The hashes leave out the range, so
 * decorations that differ only in place hash alike. Range adjustment works with the header's
 * offset helpers, which hold results within the type's limits.
 */
#include "base/input/editor/decorations.h"

#include <functional>

namespace base::input::decorations {
namespace {

// Mixes `value` into `seed`.
void mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2); }

void mix(std::size_t& seed, const std::optional<ui::Hsla>& color) {
  // Presence goes in first, so an absent color still alters the seed.
  mix(seed, color.has_value());
  if (!color) return;
  for (const float part : {color->h, color->s, color->l, color->a}) mix(seed, std::hash<float>{}(part));
}

}  // namespace

// The parts most looks differ in; the rest are told apart by equality.
std::size_t SharedLooks<TextDecoration>::hash(const TextDecoration& decoration) {
  const ui::HighlightStyle& style = decoration.style;
  std::size_t seed = 0;
  mix(seed, style.color);
  mix(seed, style.background_color);
  mix(seed, style.font_weight ? std::hash<float>{}(style.font_weight->value) : 1);
  mix(seed, style.font_style ? static_cast<std::size_t>(*style.font_style) : 7);
  mix(seed, (style.underline ? 1 : 0) | (style.strikethrough ? 2 : 0) | (style.fade_out ? 4 : 0));
  return seed;
}

std::size_t SharedLooks<RangeDecoration>::hash(const RangeDecoration& decoration) {
  std::size_t seed = decoration.outline ? 1 : 0;
  mix(seed, decoration.color);
  return seed;
}

std::vector<bool> continuation_bytes(const rope::Rope& text) {
  std::vector<bool> inside;
  inside.reserve(text.len());
  rope::Chunks chunks = text.chunks();
  while (const std::optional<std::string_view> chunk = chunks.next()) {
    // Chunks are read in text order, so a bit's index is its byte offset.
    for (const char byte : *chunk) inside.push_back(rope::utf8::is_continuation(byte));
  }
  return inside;
}

std::optional<ByteRange> adjust_range(ByteRange range, ByteRange replaced, std::size_t inserted) {
  const std::size_t e = replaced.start;
  const std::size_t f = replaced.end;
  std::size_t b = range.start;
  if (e < f) {
    // A start inside the replacement falls back to its beginning: replacing [4, 8) with 2 bytes
    // turns [6, 7) into [4, 6).
    if (b > e) b = b < f ? e : shifted_offset(b, replaced, inserted);
  } else {
    if (b >= e) b = shifted_offset(b, replaced, inserted);
  }
  const std::size_t c = moved_end(range.end, replaced, inserted);
  // Deleting [4, 8) brings both ends of [4, 8) to 4, so the range goes.
  if (b >= c) return std::nullopt;
  return ByteRange{b, c};
}

}  // namespace base::input::decorations
