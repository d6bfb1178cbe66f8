#pragma once
// A box that scrolls its content and shows the scrollbar it scrolls by, so that what lies past its edge is seen to
// be there. A control inside reached by keyboard is scrolled into view, as in every scrolling box.

#include <source_location>

#include "base/scrollbar/scrollbar_style.h"
#include "ui/element/div.h"
#include "ui/layout/scroll_handle.h"

namespace view_parts {

// `content` scrolled by `handle` along `axes` (both ways for `Both` and `Horizontal`, the wheel moving it where it
// has more than it shows), under the scrollbars of those axes, shown while it has more than it shows. The box
// gives up its height to its neighbours down to nothing unless the caller sets a minimum.
ui::Div scroll_area(ui::Div content, const ui::ScrollHandle& handle, base::scrollbar::ScrollbarAxes axes,
                    std::source_location location = std::source_location::current());

// The scrollbars of `handle` along `axes`, shown while it has more than it shows, laid over the element it is made
// a child of: over the box `handle` scrolls, or with `over_holder` over that element itself (for a box scrolled
// inside one that scrolls across, whose own edge may lie out of sight). Each caller's scrollbar keeps its own
// state: it is known by the caller's place in the code.
ui::Div scrollbar_overlay(const ui::ScrollHandle& handle, base::scrollbar::ScrollbarAxes axes, bool over_holder,
                          std::source_location location = std::source_location::current());

}  // namespace view_parts
