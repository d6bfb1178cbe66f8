#pragma once
// Highlights: optional text styling over byte ranges, combined segment by segment and applied to a text style to
// make the runs of a line.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "ui/style/text_style.h"
#include "ui/text/text_run.h"

namespace ui {

// Every part optional; a style with no part set changes nothing.
struct HighlightStyle {
  std::optional<Hsla> color;
  std::optional<FontWeight> font_weight;
  std::optional<FontStyle> font_style;
  std::optional<Hsla> background_color;
  std::optional<UnderlineStyle> underline;
  std::optional<StrikethroughStyle> strikethrough;
  std::optional<float> fade_out;
  bool operator==(const HighlightStyle&) const = default;

  // Merges a style that comes later: its colour is blended over this one's, two fade-outs combine as
  // clamp((later + 1) × earlier, 0, 1), and every other part it sets replaces this one's.
  void merge(const HighlightStyle& later);
};

struct Highlight {
  std::size_t start = 0;
  std::size_t end = 0;
  HighlightStyle style;
  bool operator==(const Highlight&) const = default;
};

// Cuts two highlight lists at every start and end of either and lists, in ascending order, each segment some
// highlight covers, with the styles covering it merged in order (the first list's, then the second's). Segments
// no highlight covers are left out; adjacent segments stay apart.
std::vector<Highlight> combine_highlights(std::span<const Highlight> first, std::span<const Highlight> second);

// A run of `len` bytes in `base` with a highlight applied: its colour blended over the text colour and then faded,
// weight, style, background, underline and strikethrough taken from it where it sets them.
TextRun highlighted_run(const TextStyle& base, const HighlightStyle& highlight, std::size_t len);

}  // namespace ui
