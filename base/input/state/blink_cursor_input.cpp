#include "base/input/state/blink_cursor_input.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "base/input/editing/text_input_client.h"
#include "base/input/editor/lsp/features.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void pause_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(
      cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) { caret.pause(bcx); });
}

template <kind::InputModeKind M>
void start_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(
      cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) { caret.start(bcx); });
}

namespace detail {

template <kind::InputModeKind M>
void stop_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(
      cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) { caret.stop(bcx); });
}

std::optional<std::string> clamped_number(std::string_view value, const NumberStep& bounds) {
  // A leading "+" reads as the number mask lets it be typed; after it no other sign may follow.
  if (value.starts_with('+')) {
    value.remove_prefix(1);
    if (value.starts_with('+') || value.starts_with('-')) return std::nullopt;
  }
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  double clamped = 0;
  if (bounds.min && number < *bounds.min) {
    clamped = *bounds.min;
  } else if (bounds.max && number > *bounds.max) {
    clamped = *bounds.max;
  } else {
    return std::nullopt;
  }
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, clamped, std::chars_format::fixed);
  return std::string(buffer, written.ptr);
}

template <kind::InputModeKind M>
void clamp_number_on_blur(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (!std::holds_alternative<mask_pattern::MaskPattern::Number>(self.mask.kind())) return;
  if (!self.number_step.min && !self.number_step.max) return;
  const std::optional<std::string> value = clamped_number(self.unmask_value().view(), self.number_step);
  if (!value) return;
  if (self.validator && !self.validator(*value)) return;
  if (!self.mask.is_valid(*value) || (self.pattern && !self.pattern->search(*value))) return;
  self.command_edit = true;
  replace_text_in_range(self, Utf16Range{0, self.text.len_utf16()}, *value, window, cx);
  self.command_edit = false;
}

}  // namespace detail

template <kind::InputModeKind M>
void handle_blur(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
    // The focus went to the open menu: the editor stays as it is.
    if (self.extras.context_menu.any_open()) return;
    M::hide_context_menu(self.extras, cx);
    clear_hover(self, cx);
    cx.notify();
  }
  self.history.break_transaction_coalescing();
  self.hovered_diagnostic.reset();
  if constexpr (M::EDITOR) M::clear_inline_completion(self, cx);
  if (self.touch_selection) {
    self.touch_selection.reset();
    cx.notify();
  }
  detail::stop_blink_cursor(self, cx);
  if constexpr (!M::EDITOR) detail::clamp_number_on_blur(self, window, cx);
  cx.template emit<InputEvent>(InputEvent{InputEvent::Blur{}});
  cx.notify();
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(pause_blink_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(start_blink_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::stop_blink_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::clamp_number_on_blur)
KELDO_INSTANTIATE_FOR_INPUT_MODES(handle_blur)

}  // namespace base::input::state
