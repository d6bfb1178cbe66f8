#pragma once
// The root view's decisions as plain functions of plain values: the editor's padding and text metrics, the key
// context, the colours and thinning of finding marks, which card stands at the caret and where it goes, the
// titlebar's drag and fade, and the guards its handlers apply before they touch the document.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/rope/rope.h"
#include "src/analysis/result.h"
#include "src/theme/theme.h"
#include "ui/geometry/edges.h"
#include "ui/style/color.h"

namespace keldo_writer {

// ---- layout

// Minimum and maximum in the floats' total order (-NaN < -inf < … < +inf < +NaN), so a NaN never wins by accident
// of argument order.
float total_min(float a, float b);
float total_max(float a, float b);

// The editor's text padding: a text column 860·z wide and centred, but never closer than 32·z to the window's
// sides; 48·z above the text.
ui::Edges<ui::Pixels> editor_padding(float viewport_width, float zoom);
// The padding the document editor is given for the text to fill the column of `text_padding`: the editor draws its
// gutter (6 px, and 18 for the fold chevrons) left of the text and keeps 10 px free right of it, inside its own
// bounds, so both go into the padding. The preview's text fills the same column.
ui::Edges<ui::Pixels> editor_frame_padding(ui::Edges<ui::Pixels> text_padding, bool folding);

// The document's body text in the editor and the preview, from the settings' text size (absent: 19).
struct DocumentMetrics {
  float text_size = 0;
  float line_height = 0;
  float block_gap = 0;  // half a line: the preview's space between blocks
  bool operator==(const DocumentMetrics&) const = default;
};
DocumentMetrics document_metrics(std::optional<float> font_size, float zoom);

// What lies open over the document.
struct OpenPanels {
  bool leave_question = false;
  bool whats_new = false;
  bool editing_menu = false;
  bool rewrite = false;
  bool preview = false;
  bool settings = false;
};

// The one key context of the root element: the topmost of the panels that take keys, else "Editing".
std::string_view key_context(const OpenPanels& open);

// The titlebar chrome fades in over 150 ms while hovered, out over 300 ms otherwise.
int chrome_fade_millis(bool hovered);

// ---- finding marks

// The palette colour of a finding kind: the card's dot and the footer's chips.
ui::Hsla kind_color(analysis::Kind kind, const theme::Theme& theme);
// The background of a finding's range in the editor; adverbs and qualifiers get a light wash of the accent.
ui::Hsla mark_color(analysis::Kind kind, const theme::Theme& theme);

// A finding whose only offer is to remove its text, drawn struck through instead of marked.
bool is_removal(const analysis::Finding& finding);

// The word marks that are drawn: ranges sorted by start, longer first on equal starts, each kept only when it
// reaches beyond every range kept before it. Returns indices into `ranges` in drawing order.
std::vector<std::size_t> thinned_marks(std::span<const analysis::ByteRange> ranges);

// ---- the card at the caret

// Among the ranges holding the caret (both ends count), the shortest; the first of equally short ones.
std::optional<std::size_t> innermost_at(std::span<const analysis::ByteRange> ranges, std::uint64_t caret);
std::optional<std::size_t> finding_at(std::span<const analysis::Finding> findings, std::uint64_t caret);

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

// The left edge of a card of `width` hung at `anchor_x`, moved left so it ends at `right` at the latest.
float card_left(float anchor_x, float right, float width);

// "Grammar", "Mechanics", "Clarity" or "Word choice" for the review's categories 0 to 3; empty for any other.
std::string_view category_label(std::uint8_t category);

// ---- guards of the handlers

// The document still holds `word` at `range`, and the range lies on character boundaries: a value copied
// when a card was drawn may be acted on.
bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word);

// Edit kinds whose suggestion replaces text: every kind below 19, and 21.
bool yields_replacement(std::uint8_t edit_kind);
// Whether a suggestion may go into the document: its kind replaces text, it has finished (`finished` holds its
// text; absent while it streams or after a failure) and it differs from the text the request worked on.
bool may_accept(std::uint8_t edit_kind, const std::optional<std::string>& finished, std::string_view original);

// "Ignore" on a review issue: remembers its fingerprint as ignored and drops every issue that carries it; the
// others keep their order.
template <class Issue, class Fingerprint, class IgnoredSet>
void ignore_issue(std::vector<Issue>& issues, IgnoredSet& ignored, const Fingerprint& fingerprint) {
  ignored.insert(fingerprint);
  std::erase_if(issues, [&](const Issue& issue) { return issue.fingerprint == fingerprint; });
}

// The ranges the review marks cover: one per issue, in list order; none in writing mode, and none while the
// issues belong to an older text than the document's (their offsets would land on the wrong words).
template <class Issue>
std::vector<analysis::ByteRange> review_mark_ranges(const std::vector<Issue>& issues, bool writing_mode,
                                                    bool issues_of_current_text) {
  std::vector<analysis::ByteRange> out;
  if (writing_mode || !issues_of_current_text) return out;
  for (const auto& issue : issues) out.push_back({issue.range.start, issue.range.end});
  return out;
}

// What a press or move on the titlebar asks of the platform.
enum class TitlebarRequest : std::uint8_t { None, DoubleClickAction, BeginMove };
// A single press arms the drag; a double press disarms it and asks for the titlebar's double-click action.
TitlebarRequest titlebar_press(bool& drag_armed, int click_count);
// The first move with the left button held after an armed press starts the window move, once.
TitlebarRequest titlebar_move(bool& drag_armed, bool left_button_held);

// ---- the update pill

struct PillInputs {
  std::optional<std::string> update_ready;
  bool checking_updates = false;
  std::optional<std::string> notice;
  bool updated = false;
  std::optional<std::string> dismissed_update;
};

struct Pill {
  std::string text;
  bool restart = false;        // "Restart": an update waits
  bool what_changed = false;   // "What changed"
  bool shows_updated = false;  // the text is "Updated to …", which its "What changed" clears
  bool operator==(const Pill&) const = default;
};

// The pill's text is the first of: the waiting update, a running check, the notice, "Updated to <version>";
// no pill when none applies or the writer dismissed exactly this text.
std::optional<Pill> update_pill(const PillInputs& in);

// `CheckForUpdates` over the root view's fields. With the checker running and nothing waiting, a check is
// asked for (the result says so) and `checking_updates` set; without a checker, the notice says why nothing
// happens. Either way a dismissed pill shows again.
struct CheckForUpdates {
  bool ask_checker = false;
  std::optional<std::string> notice;
};
CheckForUpdates check_for_updates(bool checker_running, bool update_waiting, bool& checking_updates,
                                  std::optional<std::string>& dismissed_update);

}  // namespace keldo_writer
