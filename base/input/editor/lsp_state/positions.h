#pragma once

// Protocol positions (line, UTF-16 code units from the line's start) to and from byte offsets of a text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/input/editor/lsp_state/protocol.h"
#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::lsp {

// The position of an offset, clipped to the character it falls in.
Position offset_to_position(const rope::Rope& text, std::size_t offset);
// A line past the last gives the text's length; a character past the line's end gives the end of its content; a
// character between the two units of a surrogate pair gives the start of that character.
std::size_t position_to_offset(const rope::Rope& text, Position position);
// Both ends converted, each on its own.
ByteRange range_to_bytes(const rope::Rope& text, const Range& range);

// Converts many positions, mostly in ascending order, as `position_to_offset` does: the line in hand is read once,
// and a position on it is found by walking on from the last one (or from the line's start when it lies before).
class PositionCursor {
 public:
  explicit PositionCursor(const rope::Rope& text) : text_(text) {}
  std::size_t offset(Position position);

 private:
  const rope::Rope& text_;
  std::optional<std::uint32_t> line_;
  std::string content_;
  std::size_t line_start_ = 0;
  // The last position found on the line: its UTF-16 units and bytes from the line's start.
  std::size_t units_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace base::input::lsp
