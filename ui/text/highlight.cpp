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
  // One sweep over the sorted boundaries: each highlight enters the set covering the sweep at its start and
  // leaves it at its end, so the work is the boundaries sorted plus, per segment, the highlights over it.
  const std::size_t count = first.size() + second.size();
  auto at = [&](std::size_t i) -> const Highlight& { return i < first.size() ? first[i] : second[i - first.size()]; };
  std::vector<std::size_t> bounds;
  bounds.reserve(2 * count);
  std::vector<std::size_t> opening;  // covering highlights (start < end) by start, then by order
  for (std::size_t i = 0; i < count; ++i) {
    const Highlight& h = at(i);
    bounds.push_back(h.start);
    bounds.push_back(h.end);
    if (h.start < h.end) opening.push_back(i);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  std::stable_sort(opening.begin(), opening.end(),
                   [&](std::size_t a, std::size_t b) { return at(a).start < at(b).start; });

  std::vector<Highlight> out;
  out.reserve(bounds.size());
  // The highlights over the sweep, in list order, which is the order their styles merge in.
  std::vector<std::size_t> covering;
  std::size_t next = 0;
  for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
    const std::size_t start = bounds[b], end = bounds[b + 1];
    std::erase_if(covering, [&](std::size_t i) { return at(i).end <= start; });
    for (; next < opening.size() && at(opening[next]).start <= start; ++next) {
      covering.insert(std::upper_bound(covering.begin(), covering.end(), opening[next]), opening[next]);
    }
    if (covering.empty()) continue;
    HighlightStyle style;
    for (std::size_t i : covering) style.merge(at(i).style);
    out.push_back({start, end, std::move(style)});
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
