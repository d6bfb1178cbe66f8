#pragma once

// The operations every part of the text input uses on its rope: moving between byte offsets, rows and columns,
// character indices, protocol positions and UTF-16 offsets. Rows split at "\n" only. None of them fails on an
// offset past the end or inside a character: each clips as it says.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::rope_ext {

using rope::Bias;
using rope::Point;
using rope::Rope;

// A position as the Language Server Protocol gives it: a row and a count of characters (Unicode scalar values,
// so a character outside the Basic Multilingual Plane counts 1) from the start of that row.
struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;

  bool operator==(const Position&) const = default;
};

std::size_t clip_offset(const Rope& text, std::size_t offset, Bias bias);
// A row's content without its "\n" (a "\r" before it stays); empty past the last row.
std::string slice_line(const Rope& text, std::size_t row);
// The end of a row's content, before its "\n"; the text length for the last row and past it.
std::size_t line_end_offset(const Rope& text, std::size_t row);
Point offset_to_point(const Rope& text, std::size_t offset);
Position offset_to_position(const Rope& text, std::size_t offset);
// A line past the last row gives the text length; a character past the row's end gives the end of its content.
std::size_t position_to_offset(const Rope& text, Position position);
std::size_t char_index_to_offset(const Rope& text, std::size_t index);
// Characters before the offset after clipping it with Right: an offset inside a character counts it.
std::size_t offset_to_char_index(const Rope& text, std::size_t offset);
std::optional<char32_t> char_at(const Rope& text, std::size_t offset);
// The word ("_" and alphanumeric characters) touching the offset, for hover and definition lookups; none at the
// end of the text or between two characters that are not part of a word.
std::optional<ByteRange> word_range(const Rope& text, std::size_t offset);
// Replaces the range, its start clipped with Left and its end with Right. An empty range clips both ends with
// Left and a reversed one is the empty range at its start, so an insertion never removes a character.
void replace(Rope& text, ByteRange range, std::string_view new_text);

// UTF-16 offsets of both ends, each on its own, clamped to the text's UTF-16 length; not reordered.
Utf16Range range_to_utf16(const Rope& text, ByteRange range);
// Byte offsets of both ends, each on its own, clamped to the text length; an index between the two units of a
// surrogate pair gives the start of that character. Not reordered: callers order what they receive.
ByteRange range_from_utf16(const Rope& text, Utf16Range range);

}  // namespace base::input::rope_ext
