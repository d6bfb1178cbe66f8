#pragma once
// Fitting a line of text into a box: its size for the layout engine (soft-wrapped unless it must not wrap), and
// its truncation with an ellipsis.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layout/available_space.h"
#include "ui/style/text_style.h"
#include "ui/text/text_system.h"

namespace ui {

struct ParagraphStyle {
  Pixels font_size = 16;
  Pixels line_height = 20;
  WhiteSpace white_space = WhiteSpace::Normal;
};

// The content size of a text: wrapped at the known width, else at the definite space, else at its longest
// unbreakable piece (min-content) or not at all (max-content); one line high per row.
Size measure_paragraph(TextSystem& text_system, std::string_view text, std::span<const TextRun> runs,
                       const ParagraphStyle& style, KnownSize known, AvailableSize available);

struct TruncatedLine {
  std::string text;
  std::vector<TextRun> runs;
};

// The line unchanged when it fits in `width`; else cut at the last grapheme boundary where the part before it and
// the ellipsis fit (at 0 when none does), followed by the ellipsis in the style of the run it follows.
TruncatedLine truncate_line(TextSystem& text_system, std::string_view text, std::span<const TextRun> runs,
                            Pixels font_size, Pixels width, std::string_view ellipsis = "\xE2\x80\xA6");

}  // namespace ui
