#pragma once

// Activating an inline token: the owner's click hook for the token a click or the activation key points at. The
// key's listener holds the input strongly for its frame and only reads it, so the owner's hook may update the
// input itself.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "base/input/state/state.h"
#include "base/input/state/token_presentation.h"
#include "ui/dispatch_tree.h"

namespace base::input::state {

// A mask that formats the text keeps tokens inert.
bool mask_is_effective(const mask_pattern::MaskPattern& mask);

// The owner's click hook with the event for the token that starts at `offset`; none when the input does not let
// tokens be activated, no token starts there or the owner set no hook. The caller invokes it.
template <kind::InputModeKind M>
std::optional<std::pair<std::shared_ptr<const token_presentation::InlineTokenPresentation::OnClick>,
                        token_presentation::InlineTokenClickEvent>>
token_activation(const InputBaseState<M>& self, std::size_t offset, ui::Bounds bounds,
                 token_presentation::InlineTokenTrigger trigger);

// The activation key: activates the token the active selection covers exactly, at the token's window rectangle.
// Nothing happens for a caret, a selection that is not exactly one token, or before the first paint; the key
// never goes on to outer listeners.
template <kind::InputModeKind M>
void activate_token(const ui::Entity<InputBaseState<M>>& input, ui::Window& window, ui::App& app);

// The listener of the activation key; it keeps the input alive as long as the frame that drew it.
template <kind::InputModeKind M>
std::pair<ui::ActionTypeId, ui::ActionListener> activate_token_listener(ui::Entity<InputBaseState<M>> input);

}  // namespace base::input::state
