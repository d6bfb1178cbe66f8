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

Pixels LineLayout::caret_x(std::size_t index) const {
  if (right_to_left && (carets.empty() || index > carets.back().index)) return 0;
  return x_for_index(index);
}

std::pair<Pixels, Pixels> LineLayout::span(std::size_t start, std::size_t end) const {
  const auto at = [&](std::size_t i) {
    return static_cast<std::size_t>(
        std::lower_bound(carets.begin(), carets.end(), i, [](const Caret& c, std::size_t j) { return c.index < j; }) -
        carets.begin());
  };
  // Bytes within one run of right-to-left text: their carets fall from the first to the end's, which is the
  // line's left edge at the line's end.
  const std::size_t first = at(start), last = at(end);
  bool falling = right_to_left && first < last;
  for (std::size_t k = first; falling && k < last; ++k) {
    const Pixels next = k + 1 < carets.size() ? carets[k + 1].x : caret_x(len);
    falling = next < carets[k].x;
  }
  if (falling) return {caret_x(end), caret_x(start)};
  return {x_for_index(start), x_for_index(end)};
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

Pixels CaretWalk::x_for_index(std::size_t index) {
  const std::vector<Caret>& carets = line_->carets;
  if (at_ > carets.size() || (at_ > 0 && carets[at_ - 1].index >= index)) {
    at_ = static_cast<std::size_t>(std::lower_bound(carets.begin(), carets.end(), index,
                                                    [](const Caret& c, std::size_t i) { return c.index < i; }) -
                                   carets.begin());
  }
  while (at_ < carets.size() && carets[at_].index < index) ++at_;
  return at_ == carets.size() ? line_->width : carets[at_].x;
}

namespace {

// The end of the bytes [start, end) without the blanks that close them: trailing blanks hang past the row's end
// and a row's closing line feed takes no room.
std::size_t trimmed_end(std::string_view text, std::size_t start, std::size_t end) {
  auto hangs = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (end > start && hangs(text[end - 1])) --end;
  return end;
}

}  // namespace

Pixels trimmed_width(const LineLayout& line, std::string_view text, std::size_t start, std::size_t end) {
  return line.x_for_index(trimmed_end(text, start, end)) - line.x_for_index(start);
}

Pixels trimmed_width(CaretWalk& from, CaretWalk& to, std::string_view text, std::size_t start, std::size_t end) {
  return to.x_for_index(trimmed_end(text, start, end)) - from.x_for_index(start);
}

}  // namespace ui
