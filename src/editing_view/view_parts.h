#pragma once
// Small pieces the editing menu and the suggestion panel share.

#include <optional>

#include "ui/app.h"
#include "ui/element/div.h"

namespace editing_view {

// A press inside a card or panel stays there: it never reaches the backdrop that would close it.
inline void keep_press(const ui::MouseDownEvent&, ui::Window&, ui::App& app) { app.stop_propagation(); }

// A box whose text is `size` px (already zoomed), in `weight` and `color` when given.
inline ui::Div text_box(float size, std::optional<ui::FontWeight> weight = std::nullopt,
                        std::optional<ui::Hsla> color = std::nullopt) {
  return ui::div().text([=](ui::TextStyleRefinement& t) {
    t.font_size = ui::px(size);
    if (weight) t.font_weight = *weight;
    if (color) t.color = *color;
  });
}

}  // namespace editing_view
