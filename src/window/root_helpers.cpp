/*
 * Holds the root view's rules as functions that work only on their arguments, so a caller gathers
 * the state, asks, and applies the answer. The titlebar and update-check functions also write
 * through reference parameters, which carry state from one call to the next. Colours, card choice
 * and edit guards test the numeric values of kinds, so they depend on the order in which those
 * kinds are declared.
 */
#include "src/window/root_helpers.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "src/program/version.h"

namespace keldo_writer {
namespace {

// The key that orders floats totally: the bits as a signed integer, negative values' magnitude bits flipped.
std::int32_t total_key(float v) {
  auto bits = std::bit_cast<std::int32_t>(v);
  // For -0.0 the shift gives all ones, halved to 0x7FFFFFFF; the xor turns 0x80000000 into -1,
  // just below the key 0 of +0.0. Positive values shift to zero and keep their bits.
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

float total_min(float a, float b) { return total_key(b) < total_key(a) ? b : a; }
float total_max(float a, float b) { return total_key(b) > total_key(a) ? b : a; }

ui::Edges<ui::Pixels> editor_padding(float viewport_width, float zoom) {
  // At zoom 1 a width of 1000 leaves 70 on each side; a width of 900 would leave 20, so 32 is
  // used.
  float side = total_max((viewport_width - 860 * zoom) / 2, 32 * zoom);
  return {48 * zoom, side, 0, side};
}

ui::Edges<ui::Pixels> editor_frame_padding(ui::Edges<ui::Pixels> text_padding, bool folding) {
  // These widths are not scaled by the zoom. A side of 70 with folding becomes 46 left and 60
  // right; a side of 16 would go below zero on the left and is held at 0.
  const float gutter = folding ? 6 + 18 : 6;
  constexpr float END_GAP = 10;
  return {text_padding.top, total_max(text_padding.right - END_GAP, 0), text_padding.bottom,
          total_max(text_padding.left - gutter, 0)};
}

DocumentMetrics document_metrics(std::optional<float> font_size, float zoom) {
  float size = font_size.value_or(19.0f);
  // Keeps the default's ratio of 33 to 19, so a size of 38 gets lines of 66 and a block gap of 33
  // before the zoom.
  float line = font_size ? *font_size * 33 / 19 : 33.0f;
  return {size * zoom, line * zoom, line / 2 * zoom};
}

// The order of the tests is the priority when several panels are open. Four of these strings
// repeat the constants in root_actions.h and must change together with them.
std::string_view key_context(const OpenPanels& open) {
  if (open.leave_question) return "LeaveQuestion";
  if (open.whats_new) return "WhatsNew";
  if (open.editing_menu) return "EditingMenu";
  if (open.rewrite) return "Rewrite";
  if (open.preview) return "Preview";
  return "Editing";
}

int chrome_fade_millis(bool hovered) { return hovered ? 150 : 300; }

// Goes by the enumerators' numbers: inserting or moving a kind shifts the colours here and in
// `mark_color`, and the sentence test in `choose_card`.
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
  // These are the kinds that `kind_color` paints in the full accent, which is made translucent
  // here.
  if (k == 2 || k == 4 || k > 28) return theme.accent.with_alpha(0.18f);
  return kind_color(kind, theme);
}

bool is_removal(const analysis::Finding& finding) {
  return finding.fixes.empty() && finding.fix && finding.fix->label == "Remove";
}

std::vector<std::size_t> thinned_marks(std::span<const analysis::ByteRange> ranges) {
  std::vector<std::size_t> order(ranges.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so of two identical ranges the earlier index comes first and is the one kept.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (ranges[a].start != ranges[b].start) return ranges[a].start < ranges[b].start;
    return ranges[a].end > ranges[b].end;
  });
  std::vector<std::size_t> kept;
  std::optional<std::uint64_t> reach;
  for (std::size_t i : order) {
    // Each kept range ends past the one before, so the last end is also the furthest. With 0-10,
    // 2-5 and 8-12 the second is skipped and the third kept, though it overlaps the first.
    if (reach && ranges[i].end <= *reach) continue;
    kept.push_back(i);
    reach = ranges[i].end;
  }
  return kept;
}

namespace {

// The index of the shortest of `items`' ranges (`range_of`) that holds the caret; the first of equals.
template <class Item, class RangeOf>
std::optional<std::size_t> innermost(std::span<const Item> items, std::uint64_t caret, RangeOf range_of) {
  std::optional<std::size_t> best;
  std::uint64_t best_length = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const analysis::ByteRange& r = range_of(items[i]);
    if (r.start > caret || caret > r.end) continue;
    // Strictly shorter, so the first of equals stays. With the caret at 5, the ranges 0-10, 3-5
    // and 5-7 give index 1.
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
  // Tested before the selection, so a spelling card can stand while text is selected; the other
  // cards can't.
  if (in.spelling_placeable) return CardChoice::Spelling;
  if (!in.selection_empty) return CardChoice::None;
  // Kinds 0 and 1 count as sentence findings; they are held back until the review issue has had
  // its turn.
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

float card_left(float anchor_x, float right, float width) { return total_min(anchor_x, right - width); }

std::string_view category_label(std::uint8_t category) {
  switch (category) {
    case 0:
      return "Grammar";
    case 1:
      return "Mechanics";
    case 2:
      return "Clarity";
    case 3:
      return "Word choice";
    default:
      return "";
  }
}

bool range_still_holds(const rope::Rope& text, analysis::ByteRange range, std::string_view word) {
  // The order matters: a reversed range is refused before its length is taken, and the end is
  // checked against the text before boundaries are looked up and the slice is read.
  if (range.start > range.end || range.end > text.len() || range.end - range.start != word.size()) return false;
  if (!text.is_char_boundary(range.start) || !text.is_char_boundary(range.end)) return false;
  return text.slice(range.start, range.end) == word;
}

bool yields_replacement(std::uint8_t edit_kind) { return edit_kind < 19 || edit_kind == 21; }

bool may_accept(std::uint8_t edit_kind, const std::optional<std::string>& finished, std::string_view original) {
  return yields_replacement(edit_kind) && finished && *finished != original;
}

TitlebarRequest titlebar_press(bool& drag_armed, int click_count) {
  // Any count other than 1 disarms, so the second press of a double click can't start a move.
  drag_armed = click_count == 1;
  return click_count == 2 ? TitlebarRequest::DoubleClickAction : TitlebarRequest::None;
}

TitlebarRequest titlebar_move(bool& drag_armed, bool left_button_held) {
  if (!drag_armed || !left_button_held) return TitlebarRequest::None;
  // Disarmed before the request goes out, so further moves of the same drag ask for nothing.
  drag_armed = false;
  return TitlebarRequest::BeginMove;
}

std::optional<Pill> update_pill(const PillInputs& in) {
  Pill pill;
  if (in.update_ready) {
    pill.text = *in.update_ready;
    pill.restart = pill.what_changed = true;
  } else if (in.checking_updates) {
    pill.text = "Checking for updates …";
  } else if (in.notice) {
    pill.text = *in.notice;
  } else if (in.updated) {
    pill.text = "Updated to " + std::string(startup::VERSION);
    pill.what_changed = pill.shows_updated = true;
  } else {
    return std::nullopt;
  }
  // Compares the finished text, so a dismissal lasts until the text changes. A dismissed pill
  // gives none at all; the lower-ranked texts are not tried in its place.
  if (in.dismissed_update == pill.text) return std::nullopt;
  return pill;
}

CheckForUpdates check_for_updates(bool checker_running, bool update_waiting, bool& checking_updates,
                                  std::optional<std::string>& dismissed_update) {
  CheckForUpdates out;
  if (checker_running) {
    if (!update_waiting) {
      out.ask_checker = true;
      checking_updates = true;
    }
  } else {
    out.notice = "A build from source looks for no updates";
  }
  // With an update already waiting no check is asked for, and this reset is the only effect: it
  // lets the dismissed pill return.
  dismissed_update.reset();
  return out;
}

}  // namespace keldo_writer
