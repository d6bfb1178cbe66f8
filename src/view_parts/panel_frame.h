#pragma once
// The frame of a panel over the whole window: a dimmed backdrop (scrim) with the panel's card centred on it. A
// press inside the card stays there, so it never reaches the backdrop that would close the panel.

#include "src/theme/theme.h"
#include "ui/element/div.h"
#include "ui/element/element_id.h"

namespace view_parts {

// The dimmed backdrop over the whole window, `fill` in colour, with its one child centred `padding` from the
// edges. It takes every pointer event that no panel on it takes, so nothing behind it reacts.
ui::Div scrim(ui::ElementId id, ui::Length padding, ui::Hsla fill);

// `box` as a panel's card: never taller than what holds it, its children in a column cut at its rounded edge
// (`radius` px), on the surface colour with a border and a large shadow.
ui::Div panel_card(ui::Div box, const theme::Theme& theme, float radius);

// The left-press listener of a card, a panel or a button on another element: the press goes no further, so it
// reaches neither the backdrop nor what the element lies on.
void keep_press(const ui::MouseDownEvent&, ui::Window&, ui::App& app);

}  // namespace view_parts
