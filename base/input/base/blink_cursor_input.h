#pragma once

// The input's side of the caret blink: keeping the caret solid on activity, and what losing focus stops, drops
// and settles.

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "base/input/base/blink_cursor.h"
#include "base/input/base/state.h"
#include "base/input/base/text_input_client.h"

namespace base::input::state {

// Shows the caret solid and restarts the blink 300 ms after the last activity; nothing while the input has no
// focus.
template <kind::InputModeKind M>
void pause_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) {
    caret.pause(bcx);
  });
}

// Starts the blink (the input gained focus, or its window became active while it had it).
template <kind::InputModeKind M>
void start_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) {
    caret.start(bcx);
  });
}

namespace detail {

template <kind::InputModeKind M>
void stop_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) {
    caret.stop(bcx);
  });
}

// The value clamped into the field's bounds, written in the shortest plain decimal form; none when the value does
// not parse or lies inside the bounds.
inline std::optional<std::string> clamped_number(std::string_view value, const NumberStep& bounds) {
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

// A number field whose value left its bounds on blur takes the nearest bound, when every check accepts it.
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

// Losing focus: closes what was shown for the focused input, breaks undo coalescing, stops the blink, settles a
// number field into its bounds and tells the owner. While an editor's menu is open the focus went to the menu
// and nothing happens.
template <kind::InputModeKind M>
void handle_blur(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::kEditor) {
    M::hide_context_menu(self.extras, cx);
    cx.notify();
  }
  self.history.break_transaction_coalescing();
  if constexpr (M::kEditor) M::clear_inline_completion(self, cx);
  if (self.touch_selection) {
    self.touch_selection.reset();
    cx.notify();
  }
  detail::stop_blink_cursor(self, cx);
  if constexpr (!M::kEditor) detail::clamp_number_on_blur(self, window, cx);
  cx.template emit<InputEvent>(InputEvent{InputEvent::Blur{}});
  cx.notify();
}

}  // namespace base::input::state
