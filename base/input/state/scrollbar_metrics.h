#pragma once

// What the editor's scrollbar needs of the last frame: the area it lies over, the size of the content it scrolls
// and the offset the frame applied. The text element stores them in the input each frame.

#include "ui/geometry.h"
#include "ui/geometry/edges.h"

namespace base::input::element {

struct ScrollbarMetrics {
  ui::Bounds area;          // the text area right of the gutter, in window coordinates
  ui::Size content_size;    // the scrolled content, measured from the gutter's right edge
  ui::Point scroll_offset;  // zero or negative on both axes
  bool soft_wrap = false;   // wrapped text scrolls vertically only

  bool operator==(const ScrollbarMetrics&) const = default;
};

// The metrics of a frame whose element got `bounds` inside the input's `padding`, with a gutter `gutter_width`
// wide (0 for none), a content of `scroll_size` and the applied `scroll_offset`.
inline ScrollbarMetrics scrollbar_metrics(ui::Bounds bounds, const ui::Edges<float>& padding, float gutter_width,
                                          ui::Size scroll_size, ui::Point scroll_offset, bool soft_wrap) {
  // The bar lies over the text and the padding around it, not over the gutter (whose inner margin of 6 px
  // belongs to the text).
  const float g = gutter_width == 0 ? 0 : gutter_width + padding.left - 6;
  return {{{bounds.origin.x + g, bounds.origin.y - padding.top},
           {bounds.size.width - g + padding.right, bounds.size.height + padding.top + padding.bottom}},
          {padding.right + (scroll_size.width - g) + 10, scroll_size.height},
          scroll_offset,
          soft_wrap};
}

}  // namespace base::input::element
