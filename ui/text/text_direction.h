#pragma once
// The direction a line of text is laid out in: that of the paragraph it is a row of, or its own.

#include <cstdint>
#include <optional>
#include <string_view>

#include "lib/unicode/bidi.h"

namespace ui {

enum class TextDirection : std::uint8_t {
  // The line's own, from its first strong character, as for a line that is a whole paragraph.
  Auto,
  LeftToRight,
  RightToLeft,
};

// The direction a paragraph found by the bidirectional algorithm gives its rows; Auto for one without a strong
// character, whose rows hold none either.
inline TextDirection text_direction(std::optional<unicode::Direction> paragraph) {
  if (!paragraph) return TextDirection::Auto;
  return *paragraph == unicode::Direction::RightToLeft ? TextDirection::RightToLeft : TextDirection::LeftToRight;
}

// The direction of the paragraph `text`, which every row cut from it is laid out in.
inline TextDirection paragraph_direction(std::string_view text) {
  return text_direction(unicode::paragraph_direction(text));
}

}  // namespace ui
