#include "lib/unicode/line_break.h"

namespace unicode {

std::vector<LineBreak> line_breaks(std::string_view text) {
  if (text.empty()) return {};
  return {{text.size(), true}};
}

}  // namespace unicode
