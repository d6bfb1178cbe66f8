#pragma once

// Protocol positions (line, UTF-16 code units from the line's start) to and from byte offsets of a text.

#include <cstddef>

#include "base/input/base/range.h"
#include "base/input/editor/lsp/protocol.h"
#include "lib/rope/rope.h"

namespace base::input::lsp {

// The position of an offset, clipped to the character it falls in.
Position offset_to_position(const rope::Rope& text, std::size_t offset);
// A line past the last gives the text's length; a character past the line's end gives the end of its content; a
// character between the two units of a surrogate pair gives the start of that character.
std::size_t position_to_offset(const rope::Rope& text, Position position);
// Both ends converted, each on its own.
ByteRange range_to_bytes(const rope::Rope& text, const Range& range);

}  // namespace base::input::lsp
