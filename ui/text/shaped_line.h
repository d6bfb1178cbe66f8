#pragma once
// A shaped line with the colours and decorations of its runs, ready to paint.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/scene/scene.h"
#include "ui/style/text_style.h"
#include "ui/text/line_layout.h"
#include "ui/text/text_run.h"

namespace ui {

class ShapedLine {
 public:
  ShapedLine() : layout_(std::make_shared<LineLayout>()) {}
  ShapedLine(std::string text, std::shared_ptr<const LineLayout> layout, std::vector<TextRun> runs)
      : text_(std::move(text)), layout_(std::move(layout)), runs_(std::move(runs)) {}

  const std::string& text() const { return text_; }
  std::size_t len() const { return layout_->len; }
  Pixels width() const { return layout_->width; }
  const LineLayout& layout() const { return *layout_; }

  Pixels x_for_index(std::size_t index) const { return layout_->x_for_index(index); }
  Pixels caret_x(std::size_t index) const { return layout_->caret_x(index); }
  std::optional<std::size_t> index_for_x(Pixels x) const { return layout_->index_for_x(x); }
  std::size_t closest_index_for_x(Pixels x) const { return layout_->closest_index_for_x(x); }

  // How far alignment moves the line within `align_width`: half (centre) or all (right) of the free width,
  // never negative, so a line wider than the width stays at the left edge.
  Pixels alignment_offset(TextAlign align, std::optional<Pixels> align_width) const;

  // Glyphs, underlines and strikethroughs, the line's top-left at `origin`, centred vertically in the line height.
  void paint(Scene& scene, Point origin, Pixels line_height, TextAlign align = TextAlign::Left,
             std::optional<Pixels> align_width = std::nullopt) const;
  // The runs' background colours, one quad a run over the line height.
  void paint_background(Scene& scene, Point origin, Pixels line_height, TextAlign align = TextAlign::Left,
                        std::optional<Pixels> align_width = std::nullopt) const;

 private:
  Pixels baseline(Pixels line_height) const;

  std::string text_;
  std::shared_ptr<const LineLayout> layout_;
  std::vector<TextRun> runs_;
};

}  // namespace ui
