#pragma once

// What the pointer does to an input through its token chips: a plain press that a click may turn into an
// activation, the double click that selects the token, the small move that cancels a press, and the hover record
// that tells the owner which chip the pointer is over. Each step runs inside an update of the input and returns
// the owner's callback instead of calling it, so the owner may update the input from it.

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "base/input/base/blink_cursor_input.h"
#include "base/input/base/input_dispatch_token.h"
#include "base/input/base/state.h"
#include "base/input/base/token_presentation.h"
#include "ui/element/div.h"
#include "ui/input_events.h"

namespace base::input::state {

// An owner callback with the event to call it with, taken out of the update that produced it.
template <class Callback, class Event>
using OwnerCallback = std::optional<std::pair<std::shared_ptr<const Callback>, Event>>;
using HoverCallback = OwnerCallback<token_presentation::InlineTokenPresentation::OnHover,
                                    token_presentation::InlineTokenHoverEvent>;
using ClickCallback = OwnerCallback<token_presentation::InlineTokenPresentation::OnClick,
                                    token_presentation::InlineTokenClickEvent>;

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

}  // namespace token_chip_detail

// Records which chip the pointer is over (`bounds` when it enters, none when it leaves) and gives the owner's
// hover callback with its event, unless the owner set none or the input keeps its tokens inert.
template <kind::InputModeKind M>
HoverCallback token_hover(InputBaseState<M>& self, std::size_t start, std::optional<ui::Bounds> bounds,
                          bool hovered) {
  if (hovered && bounds) {
    self.hovered_token = std::pair{start, *bounds};
  } else if (self.hovered_token && self.hovered_token->first == start) {
    self.hovered_token.reset();
  }
  const token_presentation::InlineTokenPresentation& presentation = self.token_presentation;
  if (!presentation.on_hover || self.disabled || self.masked || presentation.interactions_disabled) {
    return std::nullopt;
  }
  inline_tokens::InlineTokenSpan span{{}, {start, start}};
  if (const inline_tokens::InlineTokenSpan* found = token_chip_detail::token_at(self, start)) span = *found;
  const Utf16Range utf16{self.text.offset_to_utf16(std::min(span.range.start, self.text.len())),
                         self.text.offset_to_utf16(std::min(span.range.end, self.text.len()))};
  return std::pair{presentation.on_hover,
                   token_presentation::InlineTokenHoverEvent{{span, bounds.value_or(ui::Bounds{}), utf16}, hovered}};
}

// After the chip bounds changed: a hovered chip that is gone, or no longer under the pointer, ends its hover.
template <kind::InputModeKind M>
HoverCallback reconcile_token_hover(InputBaseState<M>& self, ui::Point pointer) {
  if (!self.hovered_token) return std::nullopt;
  const auto found = self.token_chip_bounds.find(self.hovered_token->first);
  if (found != self.token_chip_bounds.end() && found->second.contains(pointer)) {
    self.hovered_token->second = found->second;
    return std::nullopt;
  }
  return token_hover(self, self.hovered_token->first, std::nullopt, false);
}

// A left press on the chip of the token at `start`.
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

// A move over a chip more than 4 px (|dx| + |dy|) from the press cancels the press.
template <kind::InputModeKind M>
void move_over_token(InputBaseState<M>& self, ui::Point position) {
  if (!self.pending_token_press) return;
  const ui::Point at = std::get<2>(*self.pending_token_press);
  if (std::abs(position.x - at.x) + std::abs(position.y - at.y) > 4.0f) self.pending_token_press.reset();
}

// A click on the chip of the token at `start`: activates it when the click completes a plain press on this token
// of the same text version. The token gets selected; the owner hears of it once the token has a rectangle.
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
                                                                 *rectangle});
}

}  // namespace base::input::state
