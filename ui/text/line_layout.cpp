#include "ui/text/line_layout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The grapheme whose span [x, next x) holds `x`, as the position of its caret; carets.size() when none does.
std::size_t caret_under(const LineLayout& line, Pixels x) {
  for (std::size_t k = 0; k < line.carets.size(); ++k) {
    Pixels left = line.carets[k].x;
    Pixels right = k + 1 < line.carets.size() ? line.carets[k + 1].x : line.width;
    if (x >= std::min(left, right) && x < std::max(left, right)) return k;
  }
  return line.carets.size();
}

}  // namespace

Pixels LineLayout::x_for_index(std::size_t index) const {
  auto it =
      std::lower_bound(carets.begin(), carets.end(), index, [](const Caret& c, std::size_t i) { return c.index < i; });
  return it == carets.end() ? width : it->x;
}

std::optional<std::size_t> LineLayout::index_for_x(Pixels x) const {
  if (x < 0 || x > width) return std::nullopt;
  std::size_t k = caret_under(*this, x);
  return k < carets.size() ? carets[k].index : len;
}

std::size_t LineLayout::closest_index_for_x(Pixels x) const {
  if (carets.empty()) return len;
  if (x <= 0) return carets.front().index;
  std::size_t k = caret_under(*this, x);
  if (k == carets.size()) return len;
  Pixels left = carets[k].x;
  Pixels right = k + 1 < carets.size() ? carets[k + 1].x : width;
  std::size_t end = k + 1 < carets.size() ? carets[k + 1].index : len;
  return std::fabs(x - left) < std::fabs(right - x) ? carets[k].index : end;
}

Pixels trimmed_width(const LineLayout& line, std::string_view text, std::size_t start, std::size_t end) {
  // Trailing blanks hang past the row's end and a row's closing line feed takes no room.
  auto hangs = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (end > start && hangs(text[end - 1])) --end;
  return line.x_for_index(end) - line.x_for_index(start);
}

}  // namespace ui
