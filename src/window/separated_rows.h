#pragma once
// A line of items with a separator between each two, which wraps only between items: where it breaks, the
// separator is left out, so no row ends or starts with one; every row is centred in the box.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/element/element.h"

namespace window {

struct Separated {
  std::vector<std::string> items;
  std::vector<std::string> separators;  // separators[i] stands between items[i] and items[i + 1]
};

// The rows of `line` in `width`, each as many items as fit with their separators, at least one: `width(text)` is
// how wide a text is drawn.
std::vector<std::string> separated_rows(const Separated& line, float width,
                                        const std::function<float(std::string_view)>& text_width);

// The element: its rows in the text style it inherits, one line height each.
ui::AnyElement separated_line(Separated line);

}  // namespace window
