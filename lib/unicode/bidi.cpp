/*
 * Finds a paragraph's direction by decoding its text and feeding the characters in order to a
 * state that holds the number of open isolates and the answer. The first strong character met with
 * no isolate open settles the answer, and the scan stops there.
 */
#include "lib/unicode/bidi.h"

#include <unicode/uchar.h>

#include "lib/unicode/utf8.h"

namespace unicode {

bool ParagraphDirection::feed(char32_t c) {
  if (found_) return true;
  // ASCII holds no isolate and no right-to-left character: its letters are strong left to right, the rest weak
  // or neutral.
  if (c < 0x80) {
    if (isolates_ == 0 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) found_ = Direction::LeftToRight;
    return found_.has_value();
  }
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
      ++isolates_;
      break;
    case U_POP_DIRECTIONAL_ISOLATE:
      // A PDI with no isolate open is ignored: decrementing zero would wrap the unsigned count,
      // and later strong characters would be skipped as if inside an isolate.
      if (isolates_ > 0) --isolates_;
      break;
    case U_LEFT_TO_RIGHT:
      if (isolates_ == 0) found_ = Direction::LeftToRight;
      break;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
      if (isolates_ == 0) found_ = Direction::RightToLeft;
      break;
    default:
      break;
  }
  return found_.has_value();
}

std::optional<Direction> paragraph_direction(std::string_view text) {
  ParagraphDirection direction;
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode(text, i);
    i += d.length;
    if (direction.feed(d.code_point)) break;
  }
  return direction.found();
}

}  // namespace unicode
