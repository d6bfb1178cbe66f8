#pragma once

// What the wrapper needs from a text system: the width of a shaped line and the platform's wrapping of lines
// that hold fixed-width elements. Tests put a measurer of their own in its place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "base/input/editor/display_map/font_spans.h"
#include "ui/text/font.h"

namespace base::input::display_map::text_wrapper {

// A piece of a line handed to the platform's line wrapper: text, or an unbreakable element of a fixed width that
// stands for `len` bytes of the line.
struct TextFragment {
  std::string_view text;
};
struct ElementFragment {
  float width = 0;
  std::size_t len = 0;
};
using WrapFragment = std::variant<TextFragment, ElementFragment>;

// Where the platform's line wrapper ends a row: a byte offset into the line and the indent of the next row.
struct WrapBoundary {
  std::size_t ix = 0;
  std::uint32_t next_indent = 0;
  friend bool operator==(const WrapBoundary&, const WrapBoundary&) = default;
};

// How the wrapper measures: text shaped as one line in one run of the wrapper's font and size, or in runs of that
// font made bolder or slanted as the text shows, and the platform's wrapping of lines that hold fixed-width
// elements.
class LineMeasurer {
 public:
  virtual ~LineMeasurer() = default;
  virtual float width(std::string_view text) = 0;
  // `pieces` cover the text, in order.
  virtual float styled_width(std::string_view text, std::span<const FontPiece> pieces) = 0;
  virtual std::vector<WrapBoundary> wrap_line(std::span<const WrapFragment> fragments, float wrap_width) = 0;
};

// The window's text system as the wrapper uses it: a measurer for one font at one size.
class TextMeasurement {
 public:
  virtual ~TextMeasurement() = default;
  virtual std::unique_ptr<LineMeasurer> line_measurer(const ui::Font& font, float font_size) = 0;
};

}  // namespace base::input::display_map::text_wrapper
