/*
 * Pairs a scrolling box with scrollbars through one shared handle: the content moves it and the
 * bars follow, or the other way round.
 */
#include "src/view_parts/scroll_area.h"

#include <utility>

#include "base/scrollbar/scrollbar.h"

namespace view_parts {

using namespace ui;

ui::Div scroll_area(ui::Div content, const ui::ScrollHandle& handle, base::scrollbar::ScrollbarAxes axes,
                    std::source_location location) {
  if (axes == base::scrollbar::ScrollbarAxes::Vertical) {
    std::move(content).overflow_y_scroll(handle);
  } else {
    std::move(content).overflow_scroll(handle);
  }
  // The bars are a sibling of the content, so they stay put while it scrolls. Content must be able
  // to shrink below its natural height, or it would never overflow and scroll.
  return div()
      .relative()
      .flex_col()
      .min_h(px(0))
      .child(std::move(content).flex_shrink(1).min_h(px(0)))
      .child(scrollbar_overlay(handle, axes, false, location));
}

ui::Div scrollbar_overlay(const ui::ScrollHandle& handle, base::scrollbar::ScrollbarAxes axes, bool over_holder,
                          std::source_location location) {
  auto bar = base::scrollbar::Scrollbar::over(handle, location).axes(axes).show(base::scrollbar::ScrollbarShow::Always);
  if (over_holder) std::move(bar).over_holder();
  return div().absolute().inset(Edges<Length>::all(px(0))).child(std::move(bar));
}

}  // namespace view_parts
