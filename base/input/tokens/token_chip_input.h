#pragma once

// What the pointer does to an input through its token chips: a plain press that a click may turn into an
// activation, the double click that selects the token, the small move that cancels a press, and the hover record
// that tells the owner which chip the pointer is over. Each step runs inside an update of the input and returns
// the owner's callback instead of calling it, so the owner may update the input from it.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "base/input/state/state.h"
#include "base/input/state/token_presentation.h"
#include "ui/element/div.h"
#include "ui/input_events.h"

namespace base::input::state {

// An owner callback with the event to call it with, taken out of the update that produced it.
template <class Callback, class Event>
using OwnerCallback = std::optional<std::pair<std::shared_ptr<const Callback>, Event>>;
using HoverCallback =
    OwnerCallback<token_presentation::InlineTokenPresentation::OnHover, token_presentation::InlineTokenHoverEvent>;
using ClickCallback =
    OwnerCallback<token_presentation::InlineTokenPresentation::OnClick, token_presentation::InlineTokenClickEvent>;

// The pointer entered (`entering`, with the chip's window `bounds`) or left the token starting at `start`, the
// one equal to `token` when given. Gives the owner's hover callback with its event: an enter once per token, even
// when it comes again; a leave for the hovered token or for one hovered before it. Nothing without an owner hook,
// and no enter while the input keeps its tokens inert.
template <kind::InputModeKind M>
HoverCallback token_hover(InputBaseState<M>& self, std::size_t start, ui::Bounds bounds, bool entering,
                          const std::optional<inline_tokens::InlineToken>& token = std::nullopt);

// After a frame: reports the leave of one recorded token that is no longer drawn as it was (edited away, not
// laid out as a chip, or the input now keeps its tokens inert), older records first. Call until it gives none.
template <kind::InputModeKind M>
HoverCallback reconcile_token_hover(InputBaseState<M>& self);

// A left press on the chip of the token at `start`.
template <kind::InputModeKind M>
void press_token(InputBaseState<M>& self, std::size_t start, const ui::MouseDownEvent& press, ui::Window& window,
                 ui::Context<InputBaseState<M>>& cx);

// A move over a chip more than 4 px (|dx| + |dy|) from the press cancels the press.
template <kind::InputModeKind M>
void move_over_token(InputBaseState<M>& self, ui::Point position);

// A click on the chip of the token at `start`: activates it when the click completes a plain press on this token
// of the same text version. The token gets selected; the owner hears of it once the token has a rectangle.
template <kind::InputModeKind M>
ClickCallback click_token(InputBaseState<M>& self, std::size_t start, const ui::ClickEvent& click,
                          ui::Context<InputBaseState<M>>& cx);

// The accessibility client's click on the chip of the token at `start`: activates the token (no pointer data in
// its trigger) and leaves the selection as it is.
template <kind::InputModeKind M>
ClickCallback activate_token_chip(const InputBaseState<M>& self, std::size_t start);

}  // namespace base::input::state
