#pragma once
// The finding marks in the editor: the colour of each finding kind, the findings drawn struck through, and the
// thinning that keeps overlapping word marks readable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "src/analysis/result.h"
#include "src/theme/theme.h"
#include "ui/style/color.h"
#include "ui/text/highlight.h"

namespace text_change {

// The palette colour of a finding kind: the card's dot and the footer's chips.
ui::Hsla kind_color(analysis::Kind kind, const theme::Theme& theme);
// The background of a finding's range in the editor; adverbs and qualifiers get a light wash of the accent.
ui::Hsla mark_color(analysis::Kind kind, const theme::Theme& theme);

// How a removal is drawn: in the muted colour, struck through.
ui::HighlightStyle removal_style(const theme::Theme& theme);

// A finding whose only offer is to remove its text, drawn struck through instead of marked.
bool is_removal(const analysis::Finding& finding);

// The list of marks a finding is drawn in: hard and very hard sentences, struck-through removals, or the word
// marks (every other finding, thinned).
enum class MarkList : std::uint8_t { Sentences, Removals, Words };
MarkList mark_list(const analysis::Finding& finding);

// The mark colour of every kind, looked up once per list of findings rather than once per finding.
struct MarkColors {
  explicit MarkColors(const theme::Theme& theme);
  ui::Hsla operator()(analysis::Kind kind, const theme::Theme& theme) const;
  bool operator==(const MarkColors&) const = default;
  std::array<ui::Hsla, static_cast<std::size_t>(analysis::Kind::Term) + 1> colors;
};

// The word marks that are drawn: ranges sorted by start, longer first on equal starts, each kept only when it
// reaches beyond every range kept before it. Returns indices into `ranges` in drawing order.
std::vector<std::size_t> thinned_marks(std::span<const analysis::ByteRange> ranges);

}  // namespace text_change
