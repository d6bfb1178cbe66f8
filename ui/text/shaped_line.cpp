#include "ui/text/shaped_line.h"

#include <algorithm>
#include <iterator>

namespace ui {

namespace {

struct RunSpan {
  std::size_t start;
  std::size_t end;
  const TextRun* run;
};

// The runs with their byte ranges, cut at the line's length.
std::vector<RunSpan> spans(const std::vector<TextRun>& runs, std::size_t len) {
  std::vector<RunSpan> out;
  std::size_t start = 0;
  for (const TextRun& run : runs) {
    if (start >= len) break;
    std::size_t end = std::min(len, start + run.len);
    out.push_back({start, end, &run});
    start = end;
  }
  return out;
}

}  // namespace

Pixels ShapedLine::alignment_offset(TextAlign align, std::optional<Pixels> align_width) const {
  if (!align_width || align == TextAlign::Left) return 0;
  Pixels free = std::max(0.0f, *align_width - width());
  return align == TextAlign::Center ? free / 2 : free;
}

Pixels ShapedLine::baseline(Pixels line_height) const {
  return (line_height - (layout_->ascent + layout_->descent)) / 2 + layout_->ascent;
}

void ShapedLine::paint(Scene& scene, Point origin, Pixels line_height, TextAlign align,
                       std::optional<Pixels> align_width) const {
  const LineLayout& line = *layout_;
  Point start{origin.x + alignment_offset(align, align_width), origin.y + baseline(line_height)};
  std::vector<RunSpan> runs = spans(runs_, line.len);
  // The spans follow each other in order; glyphs mostly do too, so the last span found is tried first.
  std::size_t last = 0;
  auto color_at = [&](std::size_t index) {
    if (last < runs.size() && index >= runs[last].start && index < runs[last].end) return runs[last].run->color;
    auto it = std::upper_bound(runs.begin(), runs.end(), index,
                               [](std::size_t i, const RunSpan& span) { return i < span.start; });
    if (it != runs.begin() && index < std::prev(it)->end) {
      last = static_cast<std::size_t>(std::prev(it) - runs.begin());
      return runs[last].run->color;
    }
    return runs.empty() ? black() : runs.back().run->color;
  };
  // Consecutive glyphs of one font and colour make one run.
  std::optional<GlyphRun> pending;
  for (const ShapedGlyph& glyph : line.glyphs) {
    Hsla color = color_at(glyph.index);
    if (pending && (pending->font != glyph.font || pending->color != color)) {
      scene.insert(std::move(*pending));
      pending.reset();
    }
    if (!pending) {
      pending = GlyphRun{glyph.font, line.font_size, color, {}, {}};
      // About one glyph a byte to the end of the run: one allocation a run rather than one per doubling.
      const std::size_t expected =
          last < runs.size() && runs[last].end > glyph.index ? runs[last].end - glyph.index : 1;
      pending->glyphs.reserve(expected);
      pending->positions.reserve(expected);
    }
    pending->glyphs.push_back(glyph.id);
    pending->positions.push_back({start.x + glyph.position.x, start.y + glyph.position.y});
  }
  if (pending) scene.insert(std::move(*pending));

  // Decorations follow the glyphs: a run across a change of direction is underlined in each stretch it shows in.
  for (const RunSpan& span : runs) {
    if (!span.run->underline && !span.run->strikethrough) continue;
    for (const XSpan& stretch : line.spans(span.start, span.end)) {
      const Pixels x0 = start.x + stretch.left;
      const Pixels width = stretch.right - stretch.left;
      if (const auto& underline = span.run->underline) {
        Pixels y = start.y + std::max(1.0f, line.descent / 2);
        scene.insert(Underline{
            {x0, y}, width, underline->thickness, underline->color.value_or(span.run->color), underline->wavy});
      }
      if (const auto& strike = span.run->strikethrough) {
        Pixels y = start.y - line.ascent * 0.35f - strike->thickness / 2;
        scene.insert(Strikethrough{{x0, y}, width, strike->thickness, strike->color.value_or(span.run->color)});
      }
    }
  }
}

void ShapedLine::paint_background(Scene& scene, Point origin, Pixels line_height, TextAlign align,
                                  std::optional<Pixels> align_width) const {
  Pixels x = origin.x + alignment_offset(align, align_width);
  for (const RunSpan& span : spans(runs_, layout_->len)) {
    if (!span.run->background) continue;
    for (const XSpan& stretch : layout_->spans(span.start, span.end)) {
      scene.insert(Quad{{{x + stretch.left, origin.y}, {stretch.right - stretch.left, line_height}},
                        span.run->background,
                        {},
                        {},
                        {}});
    }
  }
}

}  // namespace ui
