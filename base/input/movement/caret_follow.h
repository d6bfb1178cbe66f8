#pragma once

// How a frame keeps the active caret in view: the margin kept above and below it, and the scroll offset that
// follows the caret when the selection changed.

#include <cstddef>
#include <optional>

#include "ui/geometry.h"
#include "ui/style/text_style.h"

namespace base::input::element {

// The room kept between the caret's row and the top or bottom edge: one line height in short views and the
// auto-grow layout, three in views of 24 lines or more (or the owner's row count), never more than half the
// whole lines that fit.
float scroll_margin(float line_height, float viewport_height, std::optional<std::size_t> margin_rows, bool auto_grow);

struct CaretFollow {
  float viewport_width = 0;  // the text area's width: bounds width minus the text x offset
  float viewport_height = 0;
  float margin = 0;
  ui::TextAlign align = ui::TextAlign::Left;
  bool vertical = true;  // false while an edge auto-scroll moves the view
};

// The scroll offset that shows the caret's head `head` (x from the text area's left edge, y in content
// coordinates) and the selection's other end `tail`, starting from `scroll`.
ui::Point follow_caret(ui::Point scroll, ui::Point head, ui::Point tail, const CaretFollow& view);

}  // namespace base::input::element
