#include "base/input/element/indent_guides.h"

#include <algorithm>
#include <string>

#include "ui/scene/path_builder.h"

namespace base::input::element {

std::optional<ui::Path> indent_guides_path(const rope::Rope& text, std::span<const std::size_t> visible_lines,
                                           std::span<const display_map::text_wrapper::LineLayout> laid_out,
                                           const IndentGuideLayout& layout) {
  const std::size_t t = layout.tab.tab_size;
  if (t == 0) return std::nullopt;
  ui::PathBuilder builder = ui::PathBuilder::stroke(1.0f);
  bool any = false;
  std::size_t levels = 0;
  float y = layout.first_top;
  const std::size_t n = std::min(visible_lines.size(), laid_out.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string line = text.line(visible_lines[i]);
    // A blank line keeps the levels of the line above.
    if (!line.empty()) levels = (layout.tab.indent_count(line) + t - 1) / t;
    for (std::size_t k = 0; k < levels; ++k) {
      const float x = layout.origin.x + layout.text_x + static_cast<float>(k) * layout.unit_width;
      builder.move_to({x, layout.origin.y + y}).line_to({x, layout.origin.y + y + layout.line_height});
      any = true;
    }
    y += layout.line_height * static_cast<float>(std::max<std::size_t>(laid_out[i].row_count(), 1));
  }
  if (!any) return std::nullopt;
  auto path = builder.build(ui::Hsla{});
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace base::input::element
