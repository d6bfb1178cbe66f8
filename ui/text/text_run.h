#pragma once
// Styled spans of a line: each covers the next `len` bytes, in one font and colour, with optional decorations.

#include <cstddef>
#include <optional>

#include "ui/geometry.h"
#include "ui/style/color.h"
#include "ui/text/font.h"

namespace ui {

struct UnderlineStyle {
  std::optional<Hsla> color;  // absent: the text's colour
  Pixels thickness = 1;
  bool wavy = false;
  bool operator==(const UnderlineStyle&) const = default;
};

struct StrikethroughStyle {
  std::optional<Hsla> color;  // absent: the text's colour
  Pixels thickness = 1;
  bool operator==(const StrikethroughStyle&) const = default;
};

struct TextRun {
  std::size_t len = 0;
  Font font;
  Hsla color;
  std::optional<Hsla> background;
  std::optional<UnderlineStyle> underline;
  std::optional<StrikethroughStyle> strikethrough;
  bool operator==(const TextRun&) const = default;
};

// A span of a line in one resolved font, as text systems shape it.
struct FontRun {
  std::size_t len = 0;
  FontId font;
  bool operator==(const FontRun&) const = default;
};

}  // namespace ui
