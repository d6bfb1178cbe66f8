#pragma once
// A paragraph's direction as the Unicode bidirectional algorithm finds it (rules P2 and P3): that of its first
// strong character (L, R or AL) outside isolates.

#include <cstddef>
#include <optional>
#include <string_view>

namespace unicode {

enum class Direction : unsigned char { LeftToRight, RightToLeft };

// The direction found from a paragraph's characters fed in order: the characters between an isolate initiator
// (LRI, RLI, FSI) and its matching PDI, or the paragraph's end when none matches, are skipped.
class ParagraphDirection {
 public:
  // Takes the paragraph's next character; whether the direction is found (no later character changes it).
  bool feed(char32_t c);
  // None while no strong character was met: the paragraph is then left to right (P3).
  std::optional<Direction> found() const { return found_; }

 private:
  std::size_t isolates_ = 0;  // isolate initiators open
  std::optional<Direction> found_;
};

// The direction of the paragraph `text` (UTF-8); none when it holds no strong character outside isolates.
std::optional<Direction> paragraph_direction(std::string_view text);

}  // namespace unicode
