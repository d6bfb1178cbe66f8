/*
 * Turns pointer and keyboard events on token chips into selection changes and callbacks for the
 * owner. A token is identified throughout by the byte offset where it starts. A press stores that
 * offset with the text version and the pointer position in `pending_token_press`; a move may clear
 * it and a click consumes it, so the steps depend on arriving in that order. `hovered_token` is
 * kept apart from this: `token_hover` writes it, and `reconcile_token_hover` refreshes or ends it
 * from `token_chip_bounds`.
 */
#include "base/input/base/token_chip_input.h"

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "base/input/base/blink_cursor_input.h"
#include "base/input/base/input_dispatch_token.h"
#include "base/input/base/instantiate_modes.h"

namespace base::input::state {

namespace token_chip_detail {

// Matches only a span that starts exactly at `start`; an offset inside a token finds nothing. The
// result points into the state's own span list, so use it before anything that may replace that
// list.
template <kind::InputModeKind M>
const inline_tokens::InlineTokenSpan* token_at(const InputBaseState<M>& self, std::size_t start) {
  if (!self.inline_tokens) return nullptr;
  for (const inline_tokens::InlineTokenSpan& span : self.inline_tokens->spans()) {
    if (span.range.start == start) return &span;
  }
  return nullptr;
}

// The token's rectangle in the window from the last frame: none before the first one, or when an end of the
// token lies outside the laid-out lines.
template <kind::InputModeKind M>
std::optional<ui::Bounds> token_rectangle(const InputBaseState<M>& self, ByteRange range) {
  if (!self.last_layout || !self.last_bounds) return std::nullopt;
  const std::optional<ui::Point> start = self.last_layout->line_and_position_for_offset(range.start).point;
  const std::optional<ui::Point> end = self.last_layout->line_and_position_for_offset(range.end).point;
  if (!start || !end) return std::nullopt;
  const ui::Point origin = self.last_bounds->origin;
  // Layout points are relative to the input, hence the added origin. With origin (100, 200), start
  // (10, 0), end (50, 0) and line height 20, the rectangle sits at (110, 200), 40 wide and 20
  // high; without the line height it would be 0 high.
  return ui::Bounds{{origin.x + start->x, origin.y + start->y},
                    {end->x - start->x, end->y - start->y + self.last_layout->line_height}};
}

}  // namespace token_chip_detail

template <kind::InputModeKind M>
HoverCallback token_hover(InputBaseState<M>& self, std::size_t start, std::optional<ui::Bounds> bounds, bool hovered) {
  // A leave clears the record of its own chip alone: if the pointer entered the chip at 12 before
  // the leave for 5 arrives, the record for 12 stays. This runs before the checks below, so the
  // record stays current even when no callback is given out.
  if (hovered && bounds) {
    self.hovered_token = std::pair{start, *bounds};
  } else if (self.hovered_token && self.hovered_token->first == start) {
    self.hovered_token.reset();
  }
  const token_presentation::InlineTokenPresentation& presentation = self.token_presentation;
  if (!presentation.on_hover || self.disabled || self.masked || presentation.interactions_disabled) {
    return std::nullopt;
  }
  // The token may be gone by the time its hover ends; an empty range at `start` then stands in for
  // it.
  inline_tokens::InlineTokenSpan span{{}, {start, start}};
  if (const inline_tokens::InlineTokenSpan* found = token_chip_detail::token_at(self, start)) span = *found;
  // Such a leftover offset can lie past a shortened text: 12 in a text of 8 bytes becomes 8 before
  // the conversion.
  const Utf16Range utf16{self.text.offset_to_utf16(std::min(span.range.start, self.text.len())),
                         self.text.offset_to_utf16(std::min(span.range.end, self.text.len()))};
  return std::pair{presentation.on_hover,
                   token_presentation::InlineTokenHoverEvent{{span, bounds.value_or(ui::Bounds{}), utf16}, hovered}};
}

template <kind::InputModeKind M>
HoverCallback reconcile_token_hover(InputBaseState<M>& self, ui::Point pointer) {
  if (!self.hovered_token) return std::nullopt;
  const auto found = self.token_chip_bounds.find(self.hovered_token->first);
  if (found != self.token_chip_bounds.end() && found->second.contains(pointer)) {
    // The chip may have moved while staying under the pointer, so the record takes its new
    // rectangle without an event.
    self.hovered_token->second = found->second;
    return std::nullopt;
  }
  // The offset goes in by value, because `token_hover` resets the record it was read from.
  return token_hover(self, self.hovered_token->first, std::nullopt, false);
}

template <kind::InputModeKind M>
void press_token(InputBaseState<M>& self, std::size_t start, const ui::MouseDownEvent& press, ui::Window& window,
                 ui::Context<InputBaseState<M>>& cx) {
  // Every press drops the one before it. After a double click nothing is pending, so the click
  // that ends it activates nothing; the same holds for a third click and for a press with shift or
  // alt.
  self.pending_token_press.reset();
  if (press.click_count == 1 && !press.modifiers.shift && !press.modifiers.alt) {
    self.pending_token_press = std::tuple{start, self.text_version, press.position};
  } else if (press.click_count == 2) {
    const inline_tokens::InlineTokenSpan* span = token_chip_detail::token_at(self, start);
    if (span == nullptr) return;
    self.set_selected_range(span->range, cx);
    window.focus(self.focus_handle);
    start_blink_cursor(self, cx);
    // The input's own press handler, which runs next, leaves the token's selection alone.
    window.prevent_default();
  }
}

template <kind::InputModeKind M>
void move_over_token(InputBaseState<M>& self, ui::Point position) {
  if (!self.pending_token_press) return;
  const ui::Point at = std::get<2>(*self.pending_token_press);
  // Moving by 3 and 1 gives 4 and keeps the press; 3 and 2 gives 5 and cancels it.
  if (std::abs(position.x - at.x) + std::abs(position.y - at.y) > 4.0f) self.pending_token_press.reset();
}

template <kind::InputModeKind M>
ClickCallback click_token(InputBaseState<M>& self, std::size_t start, const ui::ClickEvent& click,
                          ui::Context<InputBaseState<M>>& cx) {
  // Taken out before any check, so a rejected click uses up the press too and one press activates
  // at most once.
  const auto pending = std::exchange(self.pending_token_press, std::nullopt);
  if (!pending || std::get<0>(*pending) != start || std::get<1>(*pending) != self.text_version) return std::nullopt;
  if (click.up.modifiers.shift || click.up.modifiers.alt) return std::nullopt;
  const inline_tokens::InlineTokenSpan* span = token_chip_detail::token_at(self, start);
  if (span == nullptr) return std::nullopt;
  // Copied because `span` points into the token list, while the range is still needed after the
  // selection call.
  const ByteRange range = span->range;
  self.set_selected_range(range, cx);
  const std::optional<ui::Bounds> rectangle = token_chip_detail::token_rectangle(self, range);
  if (!rectangle) return std::nullopt;
  return token_activation(
      self, start, *rectangle,
      token_presentation::InlineTokenTrigger{token_presentation::InlineTokenTrigger::Kind::Mouse, *rectangle});
}

// The keyboard counterpart of `click_token`: it needs no pending press and leaves the selection as
// it is, but likewise gives nothing when the token has no rectangle.
template <kind::InputModeKind M>
ClickCallback activate_token_chip(const InputBaseState<M>& self, std::size_t start) {
  const inline_tokens::InlineTokenSpan* span = token_chip_detail::token_at(self, start);
  if (span == nullptr) return std::nullopt;
  const std::optional<ui::Bounds> rectangle = token_chip_detail::token_rectangle(self, span->range);
  if (!rectangle) return std::nullopt;
  return token_activation(
      self, start, *rectangle,
      token_presentation::InlineTokenTrigger{token_presentation::InlineTokenTrigger::Kind::Keyboard, *rectangle});
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(token_hover)
KELDO_INSTANTIATE_FOR_INPUT_MODES(reconcile_token_hover)
KELDO_INSTANTIATE_FOR_INPUT_MODES(press_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_over_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(click_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(activate_token_chip)

}  // namespace base::input::state
