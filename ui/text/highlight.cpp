#include "ui/text/highlight.h"

#include <algorithm>

namespace ui {

void HighlightStyle::merge(const HighlightStyle& later) {
  if (later.color) color = color ? blend(*color, *later.color) : *later.color;
  if (later.font_weight) font_weight = later.font_weight;
  if (later.font_style) font_style = later.font_style;
  if (later.background_color) background_color = later.background_color;
  if (later.underline) underline = later.underline;
  if (later.strikethrough) strikethrough = later.strikethrough;
  if (later.fade_out) {
    fade_out = fade_out ? std::clamp((*later.fade_out + 1) * *fade_out, 0.0f, 1.0f) : *later.fade_out;
  }
}

std::vector<Highlight> combine_highlights(std::span<const Highlight> first, std::span<const Highlight> second) {
  std::vector<const Highlight*> all;
  std::vector<std::size_t> bounds;
  for (std::span<const Highlight> list : {first, second}) {
    for (const Highlight& h : list) {
      all.push_back(&h);
      bounds.push_back(h.start);
      bounds.push_back(h.end);
    }
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  std::vector<Highlight> out;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    std::size_t start = bounds[i], end = bounds[i + 1];
    std::optional<HighlightStyle> style;
    for (const Highlight* h : all) {
      if (h->start > start || h->end < end) continue;
      if (!style) style.emplace();
      style->merge(h->style);
    }
    if (style) out.push_back({start, end, *style});
  }
  return out;
}

TextRun highlighted_run(const TextStyle& base, const HighlightStyle& highlight, std::size_t len) {
  TextRun run;
  run.len = len;
  run.font = base.font();
  if (highlight.font_weight) run.font.weight = *highlight.font_weight;
  if (highlight.font_style) run.font.style = *highlight.font_style;
  run.color = highlight.color ? blend(base.color, *highlight.color) : base.color;
  if (highlight.fade_out) run.color = run.color.fade_out(*highlight.fade_out);
  run.background = highlight.background_color;
  run.underline = highlight.underline;
  run.strikethrough = highlight.strikethrough;
  return run;
}

}  // namespace ui
