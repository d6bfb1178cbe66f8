#include "base/input/tokens/input_dispatch_token.h"

#include <optional>
#include <utility>
#include <variant>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/actions.h"
#include "base/input/state/instantiate_modes.h"
#include "ui/panic.h"

namespace base::input::state {

bool mask_is_effective(const mask_pattern::MaskPattern& mask) {
  if (std::holds_alternative<mask_pattern::MaskPattern::None>(mask.kind())) return false;
  const auto* pattern = std::get_if<mask_pattern::MaskPattern::Pattern>(&mask.kind());
  return pattern == nullptr || !pattern->tokens.empty();
}

template <kind::InputModeKind M>
std::optional<std::pair<std::shared_ptr<const token_presentation::InlineTokenPresentation::OnClick>,
                        token_presentation::InlineTokenClickEvent>>
token_activation(const InputBaseState<M>& self, std::size_t offset, ui::Bounds bounds,
                 token_presentation::InlineTokenTrigger trigger) {
  const token_presentation::InlineTokenPresentation& presentation = self.token_presentation;
  if (self.disabled || self.masked || presentation.interactions_disabled || mask_is_effective(self.mask)) {
    return std::nullopt;
  }
  if (!self.inline_tokens) return std::nullopt;
  for (const inline_tokens::InlineTokenSpan& span : self.inline_tokens->spans()) {
    if (span.range.start != offset) continue;
    if (!presentation.on_click) return std::nullopt;
    return std::pair{presentation.on_click,
                     token_presentation::InlineTokenClickEvent{bounds, span.token, span.range, std::move(trigger)}};
  }
  return std::nullopt;
}

template <kind::InputModeKind M>
void activate_token(const ui::Entity<InputBaseState<M>>& input, ui::Window& window, ui::App& app) {
  std::optional<std::pair<std::shared_ptr<const token_presentation::InlineTokenPresentation::OnClick>,
                          token_presentation::InlineTokenClickEvent>>
      activation;
  {
    const InputBaseState<M>& self = input.read(app);
    if (!self.inline_tokens || self.inline_tokens->empty()) return;
    const cursor::Selection& active = self.selections.active();
    for (const inline_tokens::InlineTokenSpan& span : self.inline_tokens->spans()) {
      if (span.range.start != active.start || span.range.end != active.end) continue;
      const std::optional<ui::Bounds> bounds = range_to_bounds(self, span.range);
      if (!bounds) return;
      activation = token_activation(self, span.range.start, *bounds,
                                    token_presentation::InlineTokenTrigger{
                                        token_presentation::InlineTokenTrigger::Kind::Keyboard, *bounds, {}, {}});
      break;
    }
  }
  if (activation) (*activation->first)(activation->second, window, app);
}

template <kind::InputModeKind M>
std::pair<ui::ActionTypeId, ui::ActionListener> activate_token_listener(ui::Entity<InputBaseState<M>> input) {
  return {
      ui::action_type_id<ActivateToken>(),
      [input = std::move(input)](const ui::Action& action, ui::DispatchPhase phase, ui::Window& window, ui::App& app) {
        if (action.as<ActivateToken>() == nullptr) {
          ui::panic("an input action listener was offered an action of another type");
        }
        if (phase == ui::DispatchPhase::Capture) return;
        activate_token(input, window, app);
      }};
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(token_activation)
KELDO_INSTANTIATE_FOR_INPUT_MODES(activate_token)
KELDO_INSTANTIATE_FOR_INPUT_MODES(activate_token_listener)

}  // namespace base::input::state
