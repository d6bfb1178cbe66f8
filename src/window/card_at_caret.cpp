#include "src/window/card_at_caret.h"

#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "src/review/reply.h"
#include "src/window/window_layout.h"

namespace window {

namespace {

// The index of the shortest of `items`' ranges (`range_of`) that holds the caret; the first of equals.
template <class Item, class RangeOf>
std::optional<std::size_t> innermost(std::span<const Item> items, std::uint64_t caret, RangeOf range_of) {
  std::optional<std::size_t> best;
  std::uint64_t best_length = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const analysis::ByteRange& r = range_of(items[i]);
    if (r.start > caret || caret > r.end) continue;
    if (!best || r.end - r.start < best_length) {
      best = i;
      best_length = r.end - r.start;
    }
  }
  return best;
}

}  // namespace

std::optional<std::size_t> innermost_at(std::span<const analysis::ByteRange> ranges, std::uint64_t caret) {
  return innermost(ranges, caret, [](const analysis::ByteRange& r) -> const analysis::ByteRange& { return r; });
}

// Read in place: every frame asks, and a long document has thousands of findings.
std::optional<std::size_t> finding_at(std::span<const analysis::Finding> findings, std::uint64_t caret) {
  return innermost(findings, caret, [](const analysis::Finding& f) -> const analysis::ByteRange& { return f.range; });
}

CardChoice choose_card(const CardInputs& in) {
  if (in.suppressed) return CardChoice::None;
  if (in.spelling_placeable) return CardChoice::Spelling;
  if (!in.selection_empty) return CardChoice::None;
  bool sentence = in.finding_kind && static_cast<unsigned>(*in.finding_kind) <= 1;
  if (in.finding_kind && !sentence) return CardChoice::Finding;
  if (in.issue_at_caret && in.issue_placeable) return CardChoice::ReviewIssue;
  if (sentence) return CardChoice::Finding;
  return CardChoice::None;
}

bool shows_rewrite_button(const analysis::Finding& finding) {
  switch (finding.kind) {
    case analysis::Kind::Adverb:
      return true;
    case analysis::Kind::LongParagraph:
    case analysis::Kind::LeftoverText:
    case analysis::Kind::Term:
      return false;
    default:
      return !finding.fix && finding.fixes.empty();
  }
}

std::optional<ui::Point> point_in_view(const base::input::layout::LastLayout& layout, ui::Bounds text, ui::Bounds view,
                                       std::uint64_t offset) {
  // The layout answers an offset before its first line with that line's start, which may well be in view.
  if (layout.row_start_offsets.empty() || offset < layout.row_start_offsets.front()) return std::nullopt;
  const auto point = layout.line_and_position_for_offset(offset).point;
  if (!point) return std::nullopt;
  const float top = text.origin.y + point->y;
  if (top + layout.line_height <= view.origin.y || top >= view.origin.y + view.size.height) return std::nullopt;
  return point;
}

float card_left(float anchor_x, float right, float width) { return total_min(anchor_x, right - width); }

std::string_view category_label(review::Category category) {
  switch (category) {
    case review::Category::Grammar:
      return "Grammar";
    case review::Category::Mechanics:
      return "Mechanics";
    case review::Category::Clarity:
      return "Clarity";
    case review::Category::WordChoice:
      return "Word choice";
  }
  return "";
}

}  // namespace window
