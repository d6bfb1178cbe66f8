/*
 * Mostly passes calls on to the rope, which does the clipping. The protocol position functions are
 * built here from differences between character counts, the word lookup walks outwards from an
 * offset in both directions, and the UTF-16 conversions clamp each end before asking the rope.
 */
#include "base/input/model/rope_ext.h"

#include <algorithm>

#include "lib/unicode/properties.h"

namespace base::input::rope_ext {

namespace {

bool is_hover_word_char(char32_t c) { return c == U'_' || unicode::is_alphanumeric(c); }

}  // namespace

std::size_t clip_offset(const Rope& text, std::size_t offset, Bias bias) { return text.clip_offset(offset, bias); }

std::string slice_line(const Rope& text, std::size_t row) { return text.line(row); }

std::size_t line_end_offset(const Rope& text, std::size_t row) { return text.line_end(row); }

Point offset_to_point(const Rope& text, std::size_t offset) { return text.offset_to_point(offset); }

Position offset_to_position(const Rope& text, std::size_t offset) {
  const std::size_t clipped = text.clip_offset(offset, Bias::Left);
  const Point point = text.offset_to_point(clipped);
  const std::size_t row_start = text.line_start(point.row);
  return Position{static_cast<std::uint32_t>(point.row),
                  static_cast<std::uint32_t>(text.offset_to_char(clipped) - text.offset_to_char(row_start))};
}

std::size_t position_to_offset(const Rope& text, Position position) {
  const std::size_t row_start = text.line_start(position.line);
  const std::size_t first_char = text.offset_to_char(row_start);
  const std::size_t row_chars = text.offset_to_char(text.line_end(position.line)) - first_char;
  return text.char_to_offset(first_char + std::min<std::size_t>(position.character, row_chars));
}

std::size_t char_index_to_offset(const Rope& text, std::size_t index) { return text.char_to_offset(index); }

std::size_t offset_to_char_index(const Rope& text, std::size_t offset) {
  return text.offset_to_char(text.clip_offset(offset, Bias::Right));
}

std::optional<char32_t> char_at(const Rope& text, std::size_t offset) { return text.char_at(offset); }

std::optional<ByteRange> word_range(const Rope& text, std::size_t offset) {
  // The end of the text gives none even when a word stops right there.
  if (offset >= text.len()) return std::nullopt;
  offset = text.clip_offset(offset, Bias::Left);

  std::size_t start = offset;
  rope::ReversedChars before = text.reversed_chars_at(offset);
  // The start moves only after a character has been accepted, so the character that ends the walk
  // stays outside the word.
  for (std::optional<char32_t> c = before.next(); c && is_hover_word_char(*c); c = before.next()) {
    start = before.offset();
  }
  std::size_t end = offset;
  rope::Chars after = text.chars_at(offset);
  for (std::optional<char32_t> c = after.next(); c && is_hover_word_char(*c); c = after.next()) {
    end = after.offset();
  }
  // Both walks stopped at once, so no word character lies on either side of the offset.
  if (start == end) return std::nullopt;
  return ByteRange{start, end};
}

void replace(Rope& text, ByteRange range, std::string_view new_text) { text.replace(range.start, range.end, new_text); }

Utf16Range range_to_utf16(const Rope& text, ByteRange range) {
  auto convert = [&](std::size_t offset) {
    return offset > text.len() ? text.len_utf16() : text.offset_to_utf16(offset);
  };
  return Utf16Range{convert(range.start), convert(range.end)};
}

ByteRange range_from_utf16(const Rope& text, Utf16Range range) {
  auto convert = [&](std::size_t index) { return index > text.len_utf16() ? text.len() : text.utf16_to_offset(index); };
  return ByteRange{convert(range.start), convert(range.end)};
}

}  // namespace base::input::rope_ext
