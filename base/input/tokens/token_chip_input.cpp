#include "base/input/tokens/token_chip_input.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"
#include "base/input/tokens/input_dispatch_token.h"

namespace base::input::state {

namespace token_chip_detail {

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
  return ui::Bounds{{origin.x + start->x, origin.y + start->y},
                    {end->x - start->x, end->y - start->y + self.last_layout->line_height}};
}

// Whether the owner may hear of the pointer over tokens at all: an input that keeps its tokens inert, or has none,
// reports no enter.
template <kind::InputModeKind M>
bool tokens_hoverable(const InputBaseState<M>& self) {
  return !self.disabled && !self.masked && !self.token_presentation.interactions_disabled &&
         !mask_is_effective(self.mask) && self.inline_tokens;
}

bool same_token(const token_presentation::HoverSnapshot& snapshot, std::size_t start,
                const std::optional<inline_tokens::InlineToken>& token) {
  return snapshot.span.range.start == start && (!token || snapshot.span.token == *token);
}

HoverCallback left(const token_presentation::InlineTokenPresentation& presentation,
                   token_presentation::HoverSnapshot snapshot) {
  if (!presentation.on_hover) return std::nullopt;
  return std::pair{presentation.on_hover, token_presentation::InlineTokenHoverEvent{std::move(snapshot), false}};
}

}  // namespace token_chip_detail

template <kind::InputModeKind M>
HoverCallback token_hover(InputBaseState<M>& self, std::size_t start, ui::Bounds bounds, bool entering,
                          const std::optional<inline_tokens::InlineToken>& token) {
  using token_chip_detail::same_token;
  const token_presentation::InlineTokenPresentation& presentation = self.token_presentation;
  if (!presentation.on_hover) return std::nullopt;
  if (!entering) {
    if (self.hovered_token && same_token(*self.hovered_token, start, token)) {
      return token_chip_detail::left(presentation, *std::exchange(self.hovered_token, std::nullopt));
    }
    auto& earlier = self.hover_snapshots;
    const auto found =
        std::find_if(earlier.begin(), earlier.end(), [&](const auto& s) { return same_token(s, start, token); });
    if (found == earlier.end()) return std::nullopt;
    token_presentation::HoverSnapshot snapshot = std::move(*found);
    earlier.erase(found);
    return token_chip_detail::left(presentation, std::move(snapshot));
  }
  if (!token_chip_detail::tokens_hoverable(self) || self.inline_tokens->empty()) return std::nullopt;
  const auto& spans = self.inline_tokens->spans();
  const auto span = std::find_if(spans.begin(), spans.end(), [&](const inline_tokens::InlineTokenSpan& s) {
    return s.range.start == start && (!token || s.token == *token);
  });
  if (span == spans.end()) return std::nullopt;
  if (self.hovered_token && self.hovered_token->span == *span) return std::nullopt;
  const token_presentation::HoverSnapshot snapshot{
      *span, bounds, {self.text.offset_to_utf16(span->range.start), self.text.offset_to_utf16(span->range.end)}};
  // The token hovered before keeps its record until its own leave, or a frame without it, reports it.
  if (self.hovered_token) self.hover_snapshots.push_back(std::move(*self.hovered_token));
  self.hovered_token = snapshot;
  return std::pair{presentation.on_hover, token_presentation::InlineTokenHoverEvent{snapshot, true}};
}

template <kind::InputModeKind M>
HoverCallback reconcile_token_hover(InputBaseState<M>& self) {
  if (!self.token_presentation.on_hover) {
    // Nobody to tell: the records go without events.
    self.hovered_token.reset();
    self.hover_snapshots.clear();
    return std::nullopt;
  }
  const bool hoverable = token_chip_detail::tokens_hoverable(self);
  const auto live = [&](const token_presentation::HoverSnapshot& s) {
    if (!hoverable || !self.token_chip_bounds.contains(s.span.range.start)) return false;
    const auto& spans = self.inline_tokens->spans();
    return std::find(spans.begin(), spans.end(), s.span) != spans.end();
  };
  auto& earlier = self.hover_snapshots;
  if (const auto stale = std::find_if_not(earlier.begin(), earlier.end(), live); stale != earlier.end()) {
    token_presentation::HoverSnapshot snapshot = std::move(*stale);
    earlier.erase(stale);
    return token_chip_detail::left(self.token_presentation, std::move(snapshot));
  }
  if (!self.hovered_token || live(*self.hovered_token)) return std::nullopt;
  return token_chip_detail::left(self.token_presentation, *std::exchange(self.hovered_token, std::nullopt));
}

template <kind::InputModeKind M>
void press_token(InputBaseState<M>& self, std::size_t start, const ui::MouseDownEvent& press, ui::Window& window,
                 ui::Context<InputBaseState<M>>& cx) {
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
  if (std::abs(position.x - at.x) + std::abs(position.y - at.y) > 4.0f) self.pending_token_press.reset();
}

template <kind::InputModeKind M>
ClickCallback click_token(InputBaseState<M>& self, std::size_t start, const ui::ClickEvent& click,
                          ui::Context<InputBaseState<M>>& cx) {
  const auto pending = std::exchange(self.pending_token_press, std::nullopt);
  if (!pending || std::get<0>(*pending) != start || std::get<1>(*pending) != self.text_version) return std::nullopt;
  if (click.up.modifiers.shift || click.up.modifiers.alt) return std::nullopt;
  const inline_tokens::InlineTokenSpan* span = token_chip_detail::token_at(self, start);
  if (span == nullptr) return std::nullopt;
  const ByteRange range = span->range;
  self.set_selected_range(range, cx);
  const std::optional<ui::Bounds> rectangle = token_chip_detail::token_rectangle(self, range);
  if (!rectangle) return std::nullopt;
  return token_activation(self, start, *rectangle,
                          token_presentation::InlineTokenTrigger{token_presentation::InlineTokenTrigger::Kind::Mouse,
                                                                 *rectangle, click.up.position, click.up.modifiers});
}

template <kind::InputModeKind M>
ClickCallback activate_token_chip(const InputBaseState<M>& self, std::size_t start) {
  const inline_tokens::InlineTokenSpan* span = token_chip_detail::token_at(self, start);
  if (span == nullptr) return std::nullopt;
  const std::optional<ui::Bounds> rectangle = token_chip_detail::token_rectangle(self, span->range);
  if (!rectangle) return std::nullopt;
  return token_activation(
      self, start, *rectangle,
      token_presentation::InlineTokenTrigger{token_presentation::InlineTokenTrigger::Kind::None, *rectangle, {}, {}});
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(token_hover)
KELDO_INSTANTIATE_FOR_INPUT_MODES(reconcile_token_hover)
KELDO_INSTANTIATE_FOR_INPUT_MODES(press_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_over_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(click_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(activate_token_chip)

}  // namespace base::input::state
