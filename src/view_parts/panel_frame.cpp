/*
 * Supplies the nested boxes of a modal panel and the listener that separates their presses. The
 * scrim's padding doubles as the card's smallest distance from the edges, because the card's
 * height limit is relative to the space inside it.
 */
#include "src/view_parts/panel_frame.h"

#include <utility>

#include "ui/app.h"

namespace view_parts {

using namespace ui;

ui::Div scrim(ui::ElementId id, ui::Length padding, ui::Hsla fill) {
  return div()
      .id(std::move(id))
      .absolute()
      .inset(Edges<Length>::all(px(0)))
      .flex_row()
      .items(AlignItems::Center)
      .justify(JustifyContent::Center)
      .p(padding)
      .bg(fill);
}

ui::Div panel_card(ui::Div box, const theme::Theme& theme, float radius) {
  return std::move(box)
      .max_h(percent(100))
      .flex_col()
      .overflow_hidden()
      .bg(theme.surface)
      .border(Edges<Pixels>::all(1), theme.border)
      .rounded(px(radius))
      .shadow(large_shadow());
}

void keep_press(const ui::MouseDownEvent&, ui::Window&, ui::App& app) { app.stop_propagation(); }

}  // namespace view_parts
