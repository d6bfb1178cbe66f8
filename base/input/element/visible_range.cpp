/*
 * Maps a scroll offset to display rows and those to buffer lines. `scroll_onto_measured_rows`
 * repeats that calculation, since measuring lines changes the row counts it rests on, and corrects
 * the offset after each pass. The wrapper's anchor links the steps: it is set before lines are
 * measured, and its shift is taken afterwards.
 */
#include "base/input/element/visible_range.h"

#include <algorithm>
#include <cmath>

namespace base::input::element {

VisibleRange calculate_visible_range(const display_map::DisplayMap& map, float scroll_y, bool auto_grow,
                                     float line_height, float viewport_height, float above, float below) {
  const std::size_t rows = map.display_row_count();
  const std::size_t lines = map.wrapper().line_count();
  // Written as a negation so that a NaN height is refused too; the divisions and `rows - 1` below
  // depend on this exit.
  if (rows == 0 || lines == 0 || !(line_height > 0)) return {};
  if (auto_grow) {
    const float total = line_height * static_cast<float>(map.wrapper().row_count());
    // With a viewport of 100 and rows totalling 300, an offset of -250 becomes -200; content that
    // fits is held at 0.
    scroll_y = std::clamp(scroll_y, std::min(viewport_height - total, 0.0f), 0.0f);
  }
  const float top = std::max(-scroll_y - above, 0.0f);
  auto clamp_row = [&](double row) {
    if (!(row > 0)) return std::size_t{0};
    // Compared before the cast, because converting a floating value beyond the integer's range is
    // undefined.
    return row >= static_cast<double>(rows - 1) ? rows - 1 : static_cast<std::size_t>(row);
  };
  const std::size_t first_row = clamp_row(std::floor(top / line_height));
  const std::size_t last_row =
      clamp_row(std::ceil((viewport_height + below + std::max(-scroll_y, 0.0f)) / line_height));

  VisibleRange range;
  range.start = map.display_row_to_buffer_line(first_row);
  range.end = std::min(lines, map.display_row_to_buffer_line(last_row) + 2);
  const auto first_rows = map.buffer_line_to_display_row_range(range.start);
  // Taken from the line's own first row, which may lie above `first_row` when a wrapped line
  // begins over the viewport.
  range.top = line_height * static_cast<float>(first_rows ? first_rows->start : first_row);
  for (std::size_t line = range.start; line < range.end; ++line) {
    // Lines with no display row stay inside start..end but aren't listed.
    if (map.buffer_line_to_display_row_range(line)) range.lines.push_back(line);
  }
  return range;
}

float scroll_onto_measured_rows(const display_map::DisplayMap& map, float scroll_y, bool auto_grow, float line_height,
                                float viewport_height, float above, float below, float bottom_space) {
  const display_map::text_wrapper::TextWrapper& wrapper = map.wrapper();
  if (!(line_height > 0)) return scroll_y;
  scroll_y -= line_height * static_cast<float>(wrapper.take_anchor_shift());
  const auto lowest = [&] {
    return std::min(viewport_height - line_height * static_cast<float>(map.display_row_count()) - bottom_space, 0.0f);
  };
  // A screen of rows above the view and one below it.
  const auto margin = static_cast<std::size_t>(std::ceil(viewport_height / line_height)) + 1;
  // Each pass measures the lines in view and around it; those that come near as rows shrink are measured by the
  // next.
  constexpr int PASSES = 8;
  for (int pass = 0; pass < PASSES && wrapper.unmeasured_lines() > 0; ++pass) {
    // Decided before measuring, which moves the end. Half a line of slack still counts as the end;
    // content that fits never does.
    const bool at_end = lowest() < 0 && scroll_y <= lowest() + line_height / 2;
    const VisibleRange visible =
        calculate_visible_range(map, scroll_y, auto_grow, line_height, viewport_height, above, below);
    wrapper.set_anchor(visible.start);
    const std::size_t top_row = wrapper.rows_before_line(visible.start);
    // The margin is capped at `top_row` so the unsigned subtraction can't wrap near the top.
    const std::size_t first = wrapper.wrap_row_to_buffer_line(top_row - std::min(top_row, margin));
    const std::size_t end = wrapper.wrap_row_to_buffer_line(wrapper.rows_before_line(visible.end) + margin) + 1;
    if (!wrapper.measure_lines(first, end)) break;
    scroll_y = at_end ? lowest() : scroll_y - line_height * static_cast<float>(wrapper.take_anchor_shift());
  }
  wrapper.set_anchor(
      calculate_visible_range(map, scroll_y, auto_grow, line_height, viewport_height, above, below).start);
  return scroll_y;
}

}  // namespace base::input::element
