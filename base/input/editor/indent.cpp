/*
 * Builds the text of one indentation level and measures a line's leading indentation.
 */
#include "base/input/editor/indent.h"

#include <string>

namespace base::input::indent {

SharedString TabSize::to_string() const {
  return hard_tabs ? SharedString("\t") : SharedString(std::string(tab_size, ' '));
}

std::size_t TabSize::indent_count(std::string_view line) const {
  std::size_t width = 0;
  for (char c : line) {
    if (c == ' ') {
      width += 1;
    } else if (c == '\t') {
      // A tab adds its full width wherever it stands, not up to the next tab stop: with `tab_size`
      // 4, a space and a tab count 5.
      width += tab_size;
    } else {
      break;
    }
  }
  return width;
}

}  // namespace base::input::indent
