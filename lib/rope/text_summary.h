#pragma once

// Positions and measures of UTF-8 text: the summary the rope keeps for every piece of its text.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rope {

// A row (zero-based line; lines end at "\n" only) and a column in UTF-8 bytes from the start of the row.
struct Point {
  std::size_t row = 0;
  std::size_t column = 0;

  friend auto operator<=>(const Point&, const Point&) = default;
  friend bool operator==(const Point&, const Point&) = default;

  // The extent of two pieces of text one after the other.
  Point& operator+=(const Point& after) {
    if (after.row > 0) {
      row += after.row;
      column = after.column;
    } else {
      column += after.column;
    }
    return *this;
  }
};

// Which way an offset inside a character snaps: to that character's start (Left) or to the next one's (Right).
enum class Bias : std::uint8_t { Left, Right };

// What the rope knows of a piece of text. A character is a lead byte with its continuation bytes; it counts one
// UTF-16 unit, or two when it lies outside the Basic Multilingual Plane (a four-byte sequence).
struct TextSummary {
  std::size_t bytes = 0;
  std::size_t chars = 0;
  std::size_t utf16 = 0;
  Point lines;  // number of "\n" and the bytes after the last one

  static TextSummary of(std::string_view text);

  TextSummary& operator+=(const TextSummary& after) {
    bytes += after.bytes;
    chars += after.chars;
    utf16 += after.utf16;
    lines += after.lines;
    return *this;
  }
  friend bool operator==(const TextSummary&, const TextSummary&) = default;
};

}  // namespace rope
