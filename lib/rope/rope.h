#pragma once

// A persistent rope of UTF-8 text addressed by byte offsets. Copies are cheap snapshots: they share the text's
// storage and stay unchanged while the original is edited. Every length is known without a walk, and conversions
// among byte offsets, character (Unicode scalar value) indices, UTF-16 offsets and points (row, byte column; rows
// end at "\n" only, a "\r" is ordinary text) take logarithmic time.
//
// No operation fails on an offset past the end or inside a multi-byte character: each says how it clamps.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/rope/chunk.h"
#include "lib/rope/rope_iterators.h"
#include "lib/rope/text_summary.h"

namespace rope {

class Rope {
 public:
  Rope() = default;
  explicit Rope(std::string_view text);

  std::string to_string() const;
  bool empty() const { return len() == 0; }
  bool operator==(const Rope& other) const;
  // Whether `length` bytes from `start` here equal those from `other_start` in `other`, read in place. A range
  // that runs past either text's end is not equal.
  bool same_bytes(std::size_t start, const Rope& other, std::size_t other_start, std::size_t length) const;

  // Lengths, read from the tree's summary.
  const TextSummary& summary() const { return tree_.summary(); }
  std::size_t len() const { return summary().bytes; }
  std::size_t len_chars() const { return summary().chars; }
  std::size_t len_utf16() const { return summary().utf16; }
  // Number of "\n" plus one: a text that ends in "\n" has an empty last row.
  std::size_t line_count() const { return summary().lines.row + 1; }
  Point max_point() const { return summary().lines; }

  // The text length for an offset past it; the offset itself on a character boundary; else the start of the
  // character holding it (Left) or of the next one (Right).
  std::size_t clip_offset(std::size_t offset, Bias bias) const;
  bool is_char_boundary(std::size_t offset) const;

  // The character that starts exactly at the offset; none at or past the end and inside a character.
  std::optional<char32_t> char_at(std::size_t offset) const;

  // Point of the offset after clipping it with Left.
  Point offset_to_point(std::size_t offset) const;
  // Offset of a point: a row past the last gives the text length; a column past the row's end gives the end of
  // the row's content (before its "\n"). The column is not moved to a character boundary.
  std::size_t point_to_offset(Point point) const;

  // Offset where a row starts; the text length for a row past the last.
  std::size_t line_start(std::size_t row) const;
  // Offset of the end of a row's content, before its "\n"; the text length for the last row and past it.
  std::size_t line_end(std::size_t row) const;
  // Byte length of a row's content, without its "\n"; 0 for a row past the last.
  std::size_t line_len(std::size_t row) const;
  // A row's content without its "\n"; empty for a row past the last.
  std::string line(std::size_t row) const;

  // Number of characters that start before the offset (so an offset inside a character counts it); the character
  // count for an offset past the end.
  std::size_t offset_to_char(std::size_t offset) const;
  // Offset of the character with this index; the text length for an index at or past the character count.
  std::size_t char_to_offset(std::size_t index) const;
  // UTF-16 offset of the byte offset after clipping it with Left; the UTF-16 length past the end.
  std::size_t offset_to_utf16(std::size_t offset) const;
  // Byte offset of a UTF-16 offset; the text length past the end; an offset between the two units of a surrogate
  // pair gives the start of that character.
  std::size_t utf16_to_offset(std::size_t utf16) const;

  // The text of a byte range, its start clipped with Left and its end with Right; empty when start >= end.
  std::string slice(std::size_t start, std::size_t end) const;

  // Replaces a byte range by `text`. The start is clipped with Left and the end with Right; an empty range (start
  // equal to end) clips both ends with Left, so an insertion never removes a character; a reversed range (start
  // after end) is the empty range at its start.
  void replace(std::size_t start, std::size_t end, std::string_view text);

  // Chunks of [start, end) (clamped to the text), front to back or back to front.
  Chunks chunks(std::size_t start, std::size_t end) const;
  Chunks chunks() const { return chunks(0, len()); }
  ReversedChunks reversed_chunks(std::size_t start, std::size_t end) const;
  // Characters from the offset (clipped with Left) to the end.
  Chars chars_at(std::size_t offset) const;
  // Characters before the offset (clipped with Left), nearest first.
  ReversedChars reversed_chars_at(std::size_t offset) const;

 private:
  // Summary of the text before the offset, after clipping it with the bias.
  TextSummary summary_before(std::size_t offset, Bias bias) const;

  ChunkTree tree_;
};

}  // namespace rope
