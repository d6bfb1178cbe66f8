/*
 * Merges text styles property by property from the shared list and resolves the line height to
 * pixels.
 */
#include "ui/style/text_style.h"

namespace ui {

void TextStyle::refine(const TextStyleRefinement& by) {
#define KELDO_FIELD(type, name, initial) \
  if (by.name) name = *by.name;
  KELDO_TEXT_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
}

void TextStyleRefinement::refine(const TextStyleRefinement& by) {
#define KELDO_FIELD(type, name, initial) \
  if (by.name) name = by.name;
  KELDO_TEXT_STYLE_PROPERTIES(KELDO_FIELD)
#undef KELDO_FIELD
}

// Fractions and the auto fallback both use the font size: 125 % of 16 gives 20, auto gives 16.
Pixels TextStyle::line_height_px(Pixels rem_size) const {
  return line_height.resolve_or(font_size_px(rem_size), rem_size, font_size_px(rem_size));
}

}  // namespace ui
