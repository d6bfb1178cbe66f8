/*
 * Sizes an image's box from its natural size and whichever dimensions the layout already knows,
 * then paints the file into that box.
 */
#include "ui/element/img.h"

#include "ui/element/frame.h"

namespace ui {

LayoutId Img::request_layout(Frame& frame) {
  return frame.layout_engine().request_measured_layout(style_, [natural = natural_](KnownSize known, AvailableSize) {
    // Guards the divisions below against a zero natural size. A 200 by 100 image with known width
    // 50 gets height 50 * 100 / 200 = 25.
    bool proportional = natural.width > 0 && natural.height > 0;
    if (known.width && !known.height && proportional)
      return Size{*known.width, *known.width * natural.height / natural.width};
    if (known.height && !known.width && proportional)
      return Size{*known.height * natural.width / natural.height, *known.height};
    return Size{known.width.value_or(natural.width), known.height.value_or(natural.height)};
  });
}

void Img::paint(Bounds bounds, Frame& frame) { frame.scene().insert(Image{bounds, path_}); }

}  // namespace ui
