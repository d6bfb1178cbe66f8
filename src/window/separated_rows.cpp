/*
 * Breaks a list of items greedily into rows and draws them as a centred element. The same row
 * breaking and the same text measure serve both the layout callback, which turns the rows into a
 * size, and the later paint, which breaks the items again in the width it was given. While the
 * text metrics stay the same between the two, the height reserved matches the rows drawn.
 */
#include "src/window/separated_rows.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "ui/element/frame.h"
#include "ui/layout/layout_engine.h"
#include "ui/text/highlight.h"
#include "ui/text/line_layout.h"
#include "ui/text/shaped_line.h"
#include "ui/text/text_system.h"

namespace window {

namespace {

// A row measured for a box fits the box sized to it: a last-bit difference between two measures never breaks it.
constexpr float SLACK = 0.01f;

}  // namespace

std::vector<std::string> separated_rows(const Separated& line, float width,
                                        const std::function<float(std::string_view)>& text_width) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < line.items.size(); ++i) {
    if (!rows.empty()) {
      // The first item finds no row and skips this branch, so `i` is at least 1 here and `i - 1`
      // cannot wrap. `at` throws if there are fewer separators than gaps between items.
      std::string longer = rows.back() + line.separators.at(i - 1) + line.items[i];
      // The joined text is measured as a whole instead of adding up widths. In a width of 100, a
      // joined row of 100.005 is kept and one of 100.02 breaks.
      if (text_width(longer) <= width + SLACK) {
        rows.back() = std::move(longer);
        continue;
      }
    }
    // The separator was only part of `longer`, so it vanishes at a break. An item wider than
    // `width` still gets a row to itself and is not split.
    rows.push_back(line.items[i]);
  }
  return rows;
}

namespace {

using namespace ui;

class SeparatedLine : public Element {
 public:
  explicit SeparatedLine(Separated line) : line_(std::move(line)) {}

  LayoutId request_layout(Frame& frame) override {
    const Sizes sizes = sizes_of(frame);
    // The callback owns copies of the line, sizes and style, but holds the text system by pointer,
    // so that must outlive the layout.
    return frame.layout_engine().request_measured_layout(
        Style{}, [line = line_, sizes, text_system = &frame.text_system(), style = frame.text_style()](
                     KnownSize known, AvailableSize available) {
          // With no width to keep to, infinity puts everything in one row. Min-content uses 0,
          // which gives each visible item its own row and makes the widest item the result.
          float width = std::numeric_limits<float>::infinity();
          if (known.width) {
            width = *known.width;
          } else if (auto definite = available.width.as_definite()) {
            width = *definite;
          } else if (available.width.kind == AvailableSpace::Kind::MinContent) {
            width = 0;
          }
          auto measure = [&](std::string_view text) { return text_width(*text_system, style, sizes, text); };
          float widest = 0;
          const auto rows = separated_rows(line, width, measure);
          for (const std::string& row : rows) widest = std::max(widest, measure(row));
          return Size{widest, sizes.line_height * static_cast<float>(rows.size())};
        });
  }

  void prepaint(Bounds, Frame&) override {}

  void paint(Bounds bounds, Frame& frame) override {
    // In the style in effect now, which may carry a hover colour.
    const TextStyle& style = frame.text_style();
    const Sizes sizes = sizes_of(frame);
    TextSystem& text_system = frame.text_system();
    auto measure = [&](std::string_view text) { return text_width(text_system, style, sizes, text); };
    float y = bounds.origin.y;
    for (const std::string& row : separated_rows(line_, bounds.size.width, measure)) {
      shaped(text_system, style, sizes, row)
          .paint(frame.scene(), {bounds.origin.x, y}, sizes.line_height, TextAlign::Center, bounds.size.width);
      y += sizes.line_height;
    }
  }

 private:
  struct Sizes {
    Pixels font_size = 0;
    Pixels line_height = 0;
  };
  static Sizes sizes_of(Frame& frame) {
    return {frame.text_style().font_size_px(frame.rem_size()), frame.text_style().line_height_px(frame.rem_size())};
  }
  static Pixels text_width(TextSystem& text_system, const TextStyle& style, const Sizes& sizes, std::string_view text) {
    // One run spans the whole text. `shaped` builds the same run at the same font size, so a row
    // is painted as wide as it was measured.
    const TextRun run = highlighted_run(style, {}, text.size());
    return text_system.line_layout(text, sizes.font_size, std::span(&run, 1))->width;
  }
  static ShapedLine shaped(TextSystem& text_system, const TextStyle& style, const Sizes& sizes, std::string_view text) {
    const TextRun run = highlighted_run(style, {}, text.size());
    return text_system.shape_line(text, sizes.font_size, std::span(&run, 1));
  }

  Separated line_;
};

}  // namespace

AnyElement separated_line(Separated line) { return SeparatedLine(std::move(line)); }

}  // namespace window
