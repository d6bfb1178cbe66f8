#pragma once
// The box of a small text in a panel: its size, and its weight and colour when given.

#include <optional>

#include "ui/element/div.h"

namespace view_parts {

// A box whose text is `size` px (already zoomed), in `weight` and `color` when given.
inline ui::Div text_box(float size, std::optional<ui::FontWeight> weight = std::nullopt,
                        std::optional<ui::Hsla> color = std::nullopt) {
  return ui::div().text([=](ui::TextStyleRefinement& t) {
    t.font_size = ui::px(size);
    if (weight) t.font_weight = *weight;
    if (color) t.color = *color;
  });
}

}  // namespace view_parts
