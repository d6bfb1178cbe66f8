/*
 * Decides how findings look in the editor: their colour, the list of marks they belong to, and
 * which overlapping word marks remain. Colours are chosen by the kind's numeric value, and a table
 * built from a theme saves repeating that choice. Thinning works on ranges alone and returns
 * indices, so a caller can look up the finding behind each kept range.
 */
#include "src/text_change/finding_marks.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace text_change {

ui::Hsla kind_color(analysis::Kind kind, const theme::Theme& theme) {
  auto k = static_cast<unsigned>(kind);
  if (k == 0) return theme.mark_hard;
  if (k == 1) return theme.mark_very_hard;
  if (k == 2 || k == 4) return theme.accent;
  if (k == 3) return theme.mark_passive;
  if ((k >= 5 && k <= 15) || k == 27) return theme.mark_weakener;
  if (k >= 16 && k <= 26) return theme.mark_style;
  if (k == 28) return theme.mark_term;
  return theme.accent;
}

ui::Hsla mark_color(analysis::Kind kind, const theme::Theme& theme) {
  auto k = static_cast<unsigned>(kind);
  if (k == 2 || k == 4 || k > 28) return theme.accent.with_alpha(0.18f);
  return kind_color(kind, theme);
}

ui::HighlightStyle removal_style(const theme::Theme& theme) {
  ui::HighlightStyle struck;
  struck.color = theme.muted;
  struck.strikethrough = ui::StrikethroughStyle{theme.muted, 1};
  return struck;
}

bool is_removal(const analysis::Finding& finding) {
  return finding.fixes.empty() && finding.fix && finding.fix->label == "Remove";
}

// The sentence kinds are tested first, so such a finding stays a sentence mark even when its only
// offer is removal.
MarkList mark_list(const analysis::Finding& finding) {
  if (finding.kind == analysis::Kind::HardToRead || finding.kind == analysis::Kind::VeryHardToRead) {
    return MarkList::Sentences;
  }
  return is_removal(finding) ? MarkList::Removals : MarkList::Words;
}

MarkColors::MarkColors(const theme::Theme& theme) {
  for (std::size_t k = 0; k < colors.size(); ++k) colors[k] = mark_color(static_cast<analysis::Kind>(k), theme);
}

// The theme is read only for a kind beyond the table; the others keep the colours of the theme
// given at construction.
ui::Hsla MarkColors::operator()(analysis::Kind kind, const theme::Theme& theme) const {
  const auto k = static_cast<std::size_t>(kind);
  return k < colors.size() ? colors[k] : mark_color(kind, theme);
}

std::vector<std::size_t> thinned_marks(std::span<const analysis::ByteRange> ranges) {
  std::vector<std::size_t> order(ranges.size());
  std::iota(order.begin(), order.end(), 0);
  const auto before = [&](std::size_t a, std::size_t b) {
    if (ranges[a].start != ranges[b].start) return ranges[a].start < ranges[b].start;
    return ranges[a].end > ranges[b].end;
  };
  // The findings come mostly in the text's order, line by line, with the document rules' after them: the runs
  // already in order are merged rather than everything sorted. Merging neighbours keeps equal ranges in their order.
  std::vector<std::size_t> runs{0};
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (before(order[k], order[k - 1])) runs.push_back(k);
  }
  // `runs` holds boundaries, so n runs take n + 1 entries and two entries mean everything is in
  // order. Empty input gives {0, 0} and skips the merging.
  runs.push_back(order.size());
  while (runs.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t r = 2; r < runs.size(); r += 2) {
      const auto at = [&](std::size_t k) { return order.begin() + static_cast<std::ptrdiff_t>(k); };
      std::inplace_merge(at(runs[r - 2]), at(runs[r - 1]), at(runs[r]), before);
      merged.push_back(runs[r]);
    }
    // An even number of boundaries means an odd number of runs, whose last has no partner and is
    // carried over: {0, 3, 5, 9} becomes {0, 5, 9}, then {0, 9}.
    if (runs.size() % 2 == 0) merged.push_back(runs.back());
    runs = std::move(merged);
  }
  std::vector<std::size_t> kept;
  std::optional<std::uint64_t> reach;
  for (std::size_t i : order) {
    // Starts only grow here, so comparing ends is enough: of {0, 5}, {0, 3}, {4, 8}, {6, 8} the
    // first and third are kept. Of equal ranges the earliest in the input stays.
    if (reach && ranges[i].end <= *reach) continue;
    kept.push_back(i);
    reach = ranges[i].end;
  }
  return kept;
}

}  // namespace text_change
