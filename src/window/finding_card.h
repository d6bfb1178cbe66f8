#pragma once
// The cards that open just below the caret's line: the finding card (what the analysis marked there and its
// fixes), the review-issue card (a writing review's note) and the spelling card (guesses for a misspelt word).
// They share one frame and one placement rule; at most one is shown at a time (`choose_card`).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/rope/rope.h"
#include "src/analysis/result.h"
#include "src/theme/theme.h"
#include "src/window/card_place.h"
#include "ui/element/anchored.h"
#include "ui/element/div.h"
#include "ui/geometry.h"

namespace review {
enum class Category : std::uint8_t;
}

namespace window {

inline constexpr float FINDING_CARD_WIDTH = 260;  // × zoom; the spelling card too
inline constexpr float ISSUE_CARD_WIDTH = 340;    // × zoom
inline constexpr float CARD_WINDOW_MARGIN = 12;   // × zoom, kept from every window edge

// The offset a finding's card hangs from: the caret for a hard sentence (a whole sentence is long), the
// finding's start for everything else.
std::uint64_t finding_card_anchor(const analysis::Finding& finding, std::uint64_t caret);

// Top-left of a card `width` wide below the line of a point of the editor (relative to its bounds), kept from
// passing the editor's right edge.
ui::Point card_origin(ui::Bounds editor, ui::Point point, float line_height, float width);

// Top-left of the review-issue card below the caret's bounds; its right limit is the editor's right edge when
// the editor's bounds are known, else the caret's.
ui::Point issue_card_origin(ui::Bounds caret, std::optional<ui::Bounds> editor, float width);

// A card placed over everything else in the window, kept 12·z inside it: below its band when it fits there, else
// above it. Where neither side has room for all of it, it takes the roomier side's height and its content
// scrolls (`scroll`, which starts again at the top for a card hung from another place).
ui::Anchored card_overlay(CardPlace place, ui::Div card, float zoom, CardScroll& scroll);

// A fix as the card showed it, with the text its range held then: the handler applies it only while the
// document still holds that text there (`range_still_holds`).
struct ShownFix {
  analysis::Fix fix;
  std::string drawn;
};

using Click = std::function<void(ui::Window&, ui::App&)>;

struct FindingCardActions {
  std::function<void(const analysis::Finding&, ui::Window&, ui::App&)> fix_it_for_me;  // "rewrite"
  std::function<void(const ShownFix&, ui::Window&, ui::App&)> apply;  // "apply-fix" and ("alternative", i)
};

// The card for one finding in `document`, the text it was found in.
ui::Div finding_card(const analysis::Finding& finding, const rope::Rope& document, const theme::Theme& theme,
                     float zoom, FindingCardActions actions);

// The card for one writing-review issue: its category and reason, "✦ Fix it for me" and "Ignore".
ui::Div review_issue_card(review::Category category, std::string_view reason, const theme::Theme& theme, float zoom,
                          Click fix_it_for_me, Click ignore);

// The card for a misspelt word: one row per guess ("spelling-replacement", i), or "No suggestions.", and
// "learn-spelling".
ui::Div spelling_card(const std::vector<std::string>& guesses, const theme::Theme& theme, float zoom,
                      std::function<void(std::size_t, ui::Window&, ui::App&)> replace, Click learn);

}  // namespace window
