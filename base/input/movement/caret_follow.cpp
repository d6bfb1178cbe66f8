/*
 * Computes the scroll offset that keeps the caret visible. An offset is added to a content
 * position to give its place in the viewport, so scrolling forward makes it more negative.
 */
#include "base/input/movement/caret_follow.h"

#include <algorithm>
#include <cmath>

namespace base::input::element {

float scroll_margin(float line_height, float viewport_height, std::optional<std::size_t> margin_rows, bool auto_grow) {
  if (auto_grow) return line_height;
  // Written as a negation so that NaN is caught along with zero and negative heights.
  if (!(line_height > 0)) return 0;
  const float fitting = std::floor(viewport_height / line_height);
  float wanted = fitting < 24 ? line_height : 3 * line_height;
  if (margin_rows) wanted = line_height * static_cast<float>(*margin_rows);
  // Capped at half the fitting rows: height 20 in a viewport of 100 fits 5, so 4 margin rows ask
  // for 80 but get 50.
  return std::min(line_height * fitting * 0.5f, wanted);
}

ui::Point follow_caret(ui::Point scroll, ui::Point head, ui::Point tail, const CaretFollow& view) {
  float padding = 10;
  if (view.align == ui::TextAlign::Center) padding = 2;
  if (view.align == ui::TextAlign::Right) padding = 0;
  const float usable = view.viewport_width - padding;
  if (scroll.x + head.x > usable) {
    scroll.x = usable - head.x;
  } else if (scroll.x + head.x < 0) {
    scroll.x = -head.x;
  }
  if (view.vertical) {
    if (scroll.y + head.y > view.viewport_height - view.margin) {
      scroll.y = view.viewport_height - view.margin - head.y;
    } else if (scroll.y + head.y < view.margin) {
      // The cap at 0 avoids a gap above the first row.
      scroll.y = std::min(view.margin - head.y, 0.0f);
    }
  }
  // Runs last, so the tail's position overrides the head's.
  if (tail.x + scroll.x < 0) scroll.x = -tail.x;
  if (view.vertical && tail.y + scroll.y < 0) scroll.y = -tail.y;
  return scroll;
}

}  // namespace base::input::element
