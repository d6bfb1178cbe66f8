/*
 * Builds one stroked path holding the indent guides of the visible lines. Each line's leading
 * blanks are turned into a number of levels, and a running y places its strokes below the rows of
 * the lines before it.
 */
#include "base/input/element/indent_guides.h"

#include <algorithm>
#include <string_view>

#include "ui/scene/path_builder.h"

namespace base::input::element {
namespace {

// The indentation width of a row, read from its leading blanks alone: a long line is not copied for it.
std::size_t indent_of(const rope::Rope& text, std::size_t row, const indent::TabSize& tab) {
  std::size_t width = 0;
  auto chunks = text.chunks(text.line_start(row), text.line_end(row));
  while (const auto chunk = chunks.next()) {
    width += tab.indent_count(*chunk);
    // A chunk with anything but spaces and tabs ends the indentation; a chunk of blanks alone lets
    // it run on into the next.
    if (chunk->find_first_not_of(" \t") != std::string_view::npos) break;
  }
  return width;
}

}  // namespace

std::optional<ui::Path> indent_guides_path(const rope::Rope& text, std::span<const std::size_t> visible_lines,
                                           std::span<const display_map::text_wrapper::LineLayout> laid_out,
                                           const IndentGuideLayout& layout) {
  const std::size_t t = layout.tab.tab_size;
  // The tab size divides the indentation below, so zero has to leave here.
  if (t == 0) return std::nullopt;
  ui::PathBuilder builder = ui::PathBuilder::stroke(1.0f);
  bool any = false;
  std::size_t levels = 0;
  float y = layout.first_top;
  const std::size_t n = std::min(visible_lines.size(), laid_out.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A blank line keeps the levels of the line above.
    if (text.line_len(visible_lines[i]) != 0) levels = (indent_of(text, visible_lines[i], layout.tab) + t - 1) / t;
    for (std::size_t k = 0; k < levels; ++k) {
      const float x = layout.origin.x + layout.text_x + static_cast<float>(k) * layout.unit_width;
      builder.move_to({x, layout.origin.y + y}).line_to({x, layout.origin.y + y + layout.line_height});
      any = true;
    }
    // A wrapped line moves y by all its rows, though its guides span only the first; a layout
    // without rows still counts as one.
    y += layout.line_height * static_cast<float>(std::max<std::size_t>(laid_out[i].row_count(), 1));
  }
  if (!any) return std::nullopt;
  auto path = builder.build(ui::Hsla{});
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace base::input::element
