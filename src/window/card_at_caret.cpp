#include "src/window/card_at_caret.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "src/review/reply.h"
#include "src/window/window_layout.h"

namespace window {

namespace {

// The shortest range holding the caret so far, and the index of its item: the first of equally short ones.
struct Innermost {
  std::optional<std::size_t> best;
  std::uint64_t best_length = 0;

  // Takes in the items from `from` to `to` (their ranges given by `range_of(k)`), which stand after the items seen
  // so far.
  template <class RangeOf>
  void take(std::size_t from, std::size_t to, std::uint64_t caret, RangeOf range_of) {
    for (std::size_t i = from; i < to; ++i) {
      const analysis::ByteRange r = range_of(i);
      if (r.start > caret || caret > r.end) continue;
      if (!best || r.end - r.start < best_length) {
        best = i;
        best_length = r.end - r.start;
      }
    }
  }
};

// Read where the finding stands: a finding held apart may hold a context whose start wrapped below zero.
bool within_context(std::span<const analysis::Finding> findings, std::size_t k, const analysis::FindingsMoved& moved) {
  const analysis::ByteRange range = moved.place(findings[k].range, k);
  const analysis::ByteRange context = moved.place(findings[k].context, k);
  return context.start <= range.start && range.end <= context.end;
}

}  // namespace

std::optional<std::size_t> innermost_at(std::span<const analysis::ByteRange> ranges, std::uint64_t caret) {
  Innermost innermost;
  innermost.take(0, ranges.size(), caret, [&](std::size_t k) { return ranges[k]; });
  return innermost.best;
}

std::optional<std::size_t> finding_at(std::span<const analysis::Finding> findings, std::size_t ordered,
                                      std::uint64_t caret, const analysis::FindingsMoved& moved) {
  const std::size_t in_order = std::min(ordered, findings.size());
  const auto context_of = [&](std::size_t k) { return moved.place(findings[k].context, k); };
  // Only a finding whose context holds the caret can: the contexts after the caret are passed by a search, and
  // those before it, back from the caret, until one ends before it (every context before that one ends sooner).
  const auto indices = std::views::iota(std::size_t{0}, in_order);
  const auto after = static_cast<std::size_t>(
      std::ranges::partition_point(indices, [&](std::size_t k) { return context_of(k).start <= caret; }) -
      indices.begin());
  std::size_t from = after;
  while (from > 0 && context_of(from - 1).end >= caret) --from;
  const auto range_of = [&](std::size_t k) { return moved.place(findings[k].range, k); };
  Innermost innermost;
  innermost.take(from, after, caret, range_of);
  innermost.take(in_order, findings.size(), caret, range_of);
  return innermost.best;
}

std::size_t ordered_reach(std::span<const analysis::Finding> findings, std::size_t from, std::size_t limit,
                          const analysis::FindingsMoved& moved) {
  limit = std::min(limit, findings.size());
  for (std::size_t k = from; k < limit; ++k) {
    if (!within_context(findings, k, moved)) return k;
    if (k == 0) continue;
    const analysis::ByteRange before = moved.place(findings[k - 1].context, k - 1);
    const analysis::ByteRange context = moved.place(findings[k].context, k);
    if (context != before && context.start < before.end) return k;
  }
  return std::max(from, limit);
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
