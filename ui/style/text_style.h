#pragma once
// The text style that containers pass down to the text inside them, and its refinement (every part optional,
// set parts win), which is how a child's settings are laid over what it inherits.

#include <cstdint>
#include <optional>
#include <string>

#include "ui/style/color.h"
#include "ui/style/length.h"
#include "ui/text/font.h"

namespace ui {

enum class WhiteSpace : std::uint8_t { Normal, Nowrap };
enum class TextOverflow : std::uint8_t { Clip, Ellipsis };
enum class TextAlign : std::uint8_t { Left, Center, Right };

#define KELDO_TEXT_STYLE_PROPERTIES(X)               \
  X(std::string, font_family, SYSTEM_UI_FONT_FAMILY) \
  X(Length, font_size, Length::rem(1))               \
  X(FontWeight, font_weight, FONT_WEIGHT_NORMAL)     \
  X(FontStyle, font_style, FontStyle::Normal)        \
  X(Hsla, color, black())                            \
  /* A fraction is of the font size. */              \
  X(Length, line_height, Length::percent(125))       \
  X(WhiteSpace, white_space, WhiteSpace::Normal)     \
  X(TextOverflow, text_overflow, TextOverflow::Clip) \
  X(TextAlign, text_align, TextAlign::Left)

struct TextStyleRefinement;

struct TextStyle {
#define KELDO_FIELD(type, name, initial) type name = initial;
  KELDO_TEXT_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  bool operator==(const TextStyle&) const = default;

  void refine(const TextStyleRefinement& by);
  Pixels font_size_px(Pixels rem_size) const { return font_size.resolve_or(std::nullopt, rem_size, rem_size); }
  Pixels line_height_px(Pixels rem_size) const;
  Font font() const { return {font_family, {}, {}, font_weight, font_style}; }
};

struct TextStyleRefinement {
#define KELDO_FIELD(type, name, initial) std::optional<type> name;
  KELDO_TEXT_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
  bool operator==(const TextStyleRefinement&) const = default;

  // Lays `by` over this: the parts `by` sets win.
  void refine(const TextStyleRefinement& by);
};

}  // namespace ui
