#pragma once
// The finding marks in the editor: the colour of each finding kind, the findings drawn struck through, and the
// thinning that keeps overlapping word marks readable.

#include <cstddef>
#include <span>
#include <vector>

#include "src/analysis/result.h"
#include "src/theme/theme.h"
#include "ui/style/color.h"

namespace text_change {

// The palette colour of a finding kind: the card's dot and the footer's chips.
ui::Hsla kind_color(analysis::Kind kind, const theme::Theme& theme);
// The background of a finding's range in the editor; adverbs and qualifiers get a light wash of the accent.
ui::Hsla mark_color(analysis::Kind kind, const theme::Theme& theme);

// A finding whose only offer is to remove its text, drawn struck through instead of marked.
bool is_removal(const analysis::Finding& finding);

// The word marks that are drawn: ranges sorted by start, longer first on equal starts, each kept only when it
// reaches beyond every range kept before it. Returns indices into `ranges` in drawing order.
std::vector<std::size_t> thinned_marks(std::span<const analysis::ByteRange> ranges);

}  // namespace text_change
