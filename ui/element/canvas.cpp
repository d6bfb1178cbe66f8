/*
 * Lays out a childless node sized by its style alone.
 */
#include "ui/element/canvas.h"

#include "ui/element/frame.h"

namespace ui {

LayoutId Canvas::request_layout(Frame& frame) { return frame.layout_engine().request_layout(style_, {}); }

}  // namespace ui
