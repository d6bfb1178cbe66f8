/*
 * Draws an icon that turns without end, inside a fixed box of the zoomed size that neighbours
 * cannot squeeze.
 */
#include "src/view_parts/spinner.h"

#include <chrono>
#include <numbers>
#include <string>

#include "ui/element/animation.h"
#include "ui/element/div.h"
#include "ui/element/svg.h"

namespace view_parts {

ui::AnyElement spinner(std::string_view id, float size, const theme::Theme& theme, float zoom) {
  using namespace ui;
  auto icon = svg().path("icons/spinner.svg").size(px(size * zoom)).flex_none().text_color(theme.muted);
  // `t` runs evenly from 0 to 1, so 0.25 is a quarter turn, and the full turn at 1 meets the next
  // start without a jump.
  auto turn = [](Svg s, float t) { return std::move(s).rotate(2 * std::numbers::pi_v<float> * t); };
  auto turning = with_animation(ElementId(std::string(id)), std::move(icon),
                                Animation{std::chrono::milliseconds(900), true, linear}, turn);
  return div().id(std::string(id)).size(px(size * zoom)).flex_none().child(std::move(turning));
}

}  // namespace view_parts
