/*
 * Converts between byte offsets and line-based UTF-16 positions by taking differences of the
 * rope's UTF-16 counts from the start of the text.
 */
#include "base/input/editor/lsp/positions.h"

#include <algorithm>

namespace base::input::lsp {

Position offset_to_position(const rope::Rope& text, std::size_t offset) {
  // Capped to the text's length, then moved left to a character boundary: in "a😀b", offset 3 lies
  // inside the emoji and becomes 1, so the character is 1.
  const std::size_t clipped = text.clip_offset(std::min(offset, text.len()), rope::Bias::Left);
  const std::size_t row = text.offset_to_point(clipped).row;
  const std::size_t row_start = text.line_start(row);
  return Position{static_cast<std::uint32_t>(row),
                  static_cast<std::uint32_t>(text.offset_to_utf16(clipped) - text.offset_to_utf16(row_start))};
}

std::size_t position_to_offset(const rope::Rope& text, Position position) {
  if (position.line >= text.line_count()) return text.len();
  const std::size_t row_start = text.line_start(position.line);
  const std::size_t first = text.offset_to_utf16(row_start);
  const std::size_t units = text.offset_to_utf16(text.line_end(position.line)) - first;
  // The cap keeps a too large character from running into the next line: on a line of 4 units,
  // character 9 counts as 4.
  return text.utf16_to_offset(first + std::min<std::size_t>(position.character, units));
}

ByteRange range_to_bytes(const rope::Rope& text, const Range& range) {
  return {position_to_offset(text, range.start), position_to_offset(text, range.end)};
}

}  // namespace base::input::lsp
