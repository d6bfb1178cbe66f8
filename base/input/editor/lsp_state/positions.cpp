/*
 * Converts between byte offsets and line-based UTF-16 positions, either one at a time through the
 * rope's counts or in series through a cursor. The cursor keeps one line's content and the last
 * place found on it, so ascending positions on a line cost one walk in total. It holds a reference
 * to the text, which must outlive it, and does not notice a change to a line it has already read.
 */
#include "base/input/editor/lsp_state/positions.h"

#include <algorithm>

namespace base::input::lsp {

Position offset_to_position(const rope::Rope& text, std::size_t offset) {
  const std::size_t clipped = text.clip_offset(std::min(offset, text.len()), rope::Bias::Left);
  // The row comes from the clipped offset, so both UTF-16 counts below are taken at character
  // boundaries.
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
  return text.utf16_to_offset(first + std::min<std::size_t>(position.character, units));
}

ByteRange range_to_bytes(const rope::Rope& text, const Range& range) {
  return {position_to_offset(text, range.start), position_to_offset(text, range.end)};
}

std::size_t PositionCursor::offset(Position position) {
  if (position.line >= text_.line_count()) return text_.len();
  if (line_ != position.line) {
    line_ = position.line;
    line_start_ = text_.line_start(position.line);
    content_ = text_.line(position.line);
    units_ = bytes_ = 0;
  }
  // The walk only goes forward, so an earlier position starts again from the line's start.
  if (position.character < units_) units_ = bytes_ = 0;
  while (units_ < position.character && bytes_ < content_.size()) {
    const auto lead = static_cast<unsigned char>(content_[bytes_]);
    // The lead byte gives the UTF-8 length; only 4-byte characters take two UTF-16 units. In
    // "a😀b", character 3 walks over 1 and 4 bytes to byte 5, while character 2 stops at byte 1.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t units = length == 4 ? 2 : 1;
    // A position between the two units of a pair stands for the character's start.
    if (units_ + units > position.character) break;
    units_ += units;
    // The cap keeps the byte count within the line if its last sequence is cut short.
    bytes_ = std::min(bytes_ + length, content_.size());
  }
  return line_start_ + bytes_;
}

}  // namespace base::input::lsp
