#pragma once
// Which card stands at the caret and where it goes: the innermost range holding the caret, the choice between the
// spelling, finding and review-issue cards, whether the line it hangs from is in view, the finding card's rewrite
// button and its left edge, and the labels of the review's categories.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "src/analysis/result.h"
#include "ui/geometry.h"

namespace base::input::layout {
struct LastLayout;
}

namespace review {
enum class Category : std::uint8_t;
}

namespace window {

// Among the ranges holding the caret (both ends count), the shortest; the first of equally short ones.
std::optional<std::size_t> innermost_at(std::span<const analysis::ByteRange> ranges, std::uint64_t caret);

// The same among findings (standing where `moved` says), of which the first `ordered` stand in the text's order by
// their contexts (see `ordered_reach`): those are searched, the findings after them read one by one. Every frame
// asks, and a long document holds hundreds of thousands of findings, the lines' own in order and the document
// rules' after them.
std::optional<std::size_t> finding_at(std::span<const analysis::Finding> findings, std::size_t ordered,
                                      std::uint64_t caret, const analysis::FindingsMoved& moved = {});

// How far from `from` (whose findings before it stand in order) towards `limit` the findings stand in order for
// `finding_at`'s search: each within its context, and each context the one before it or starting where that one
// ended or later. Answers the index of the first finding out of order, or `limit`.
std::size_t ordered_reach(std::span<const analysis::Finding> findings, std::size_t from, std::size_t limit,
                          const analysis::FindingsMoved& moved = {});

enum class CardChoice : std::uint8_t { None, Spelling, Finding, ReviewIssue };

struct CardInputs {
  bool suppressed = false;          // writing mode, or any panel open
  bool spelling_placeable = false;  // a spelling suggestion whose word start has a point in the laid-out editor
  bool selection_empty = true;
  std::optional<analysis::Kind> finding_kind;  // of the finding at the caret
  bool issue_at_caret = false;                 // a review issue at the caret, found in the current text
  bool issue_placeable = false;                // the caret has bounds to hang the issue's card from
};

// Spelling first; then a word-level finding; then a review issue; a sentence finding only when nothing more
// specific stands at the caret.
CardChoice choose_card(const CardInputs& in);

// Whether the finding card offers "✦ Fix it for me": always for adverbs, never for long paragraphs, leftover text
// and terms, otherwise only when the finding has no ready fix of its own.
bool shows_rewrite_button(const analysis::Finding& finding);

// The point of `offset` in the editor's last layout (relative to the text's bounds `text`, as the layout gives it)
// while the line holding it shows, at least in part, in the editor's `view`; none for a line scrolled out of view,
// above or below, which has no card to point at.
std::optional<ui::Point> point_in_view(const base::input::layout::LastLayout& layout, ui::Bounds text, ui::Bounds view,
                                       std::uint64_t offset);

// The left edge of a card of `width` hung at `anchor_x`, moved left so it ends at `right` at the latest.
float card_left(float anchor_x, float right, float width);

// "Grammar", "Mechanics", "Clarity" or "Word choice" for the review's categories 0 to 3; empty for any other.
std::string_view category_label(review::Category category);

}  // namespace window
