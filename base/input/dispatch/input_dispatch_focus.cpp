#include "base/input/dispatch/input_dispatch_focus.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/lsp/features.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

// The state's constructor and blur handler live beside the focus wiring they make and answer to.
template <kind::InputModeKind M>
InputBaseState<M>::InputBaseState(ui::Window& window, Cx& cx)
    : focus_handle(cx.focus_handle()),
      blink_cursor(cx.app().template new_entity<::base::input::blink_cursor::BlinkCursor>(
          [](auto&) { return ::base::input::blink_cursor::BlinkCursor{}; })) {
  focus_handle.tab_stop(true);
  if constexpr (M::EDITOR) {
    mode = ::base::input::mode::LayoutMode::code_editor({SharedString(""), language::Languages::global(cx.app())});
  }
  subscriptions_ = subscribe_focus_and_keystrokes(*this, window, cx);
}

template <kind::InputModeKind M>
void InputBaseState<M>::on_blur(ui::Window& window, Cx& cx) {
  handle_blur(*this, window, cx);
}

template <kind::InputModeKind M>
std::vector<ui::Subscription> subscribe_focus_and_keystrokes(InputBaseState<M>& self, ui::Window& window,
                                                             ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;
  std::vector<ui::Subscription> out;
  // Every keystroke of the application passes here; only those aimed at this input pause its caret. It observes
  // and never consumes.
  out.push_back(cx.app().intercept_keystrokes([caret = self.blink_cursor.downgrade(), focus = self.focus_handle](
                                                  const ui::KeystrokeEvent&, ui::Window& w, ui::App& app) {
    if (w.focused_id() != focus.id()) return;
    (void)caret.update(app, [](blink_cursor::BlinkCursor& c, blink_cursor::BlinkCursor::Cx& bcx) { c.pause(bcx); });
  }));
  // A new caret phase is a new frame of the input.
  out.push_back(cx.observe(self.blink_cursor, [](State&, auto&, Cx& c) { c.notify(); }));
  out.push_back(cx.observe_window_activation(window, [](State& s, ui::Window& w, Cx& c) {
    if (w.is_window_active() && s.focus_handle.is_focused(w)) start_blink_cursor(s, c);
  }));
  // The one place that restarts the blink when the input gains the focus; an owner that also restarts it right
  // after focusing does no harm, because a restart always leaves the caret shown.
  out.push_back(cx.on_focus(self.focus_handle, window, [](State& s, ui::Window&, Cx& c) {
    start_blink_cursor(s, c);
    c.template emit<InputEvent>(InputEvent{InputEvent::Focus{}});
  }));
  out.push_back(cx.on_blur(self.focus_handle, window, [](State& s, ui::Window& w, Cx& c) { s.on_blur(w, c); }));
  return out;
}

namespace detail {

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

KELDO_INSTANTIATE_FOR_INPUT_MODES(subscribe_focus_and_keystrokes)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::clamp_number_on_blur)
KELDO_INSTANTIATE_FOR_INPUT_MODES(handle_blur)

#define KELDO_INSTANTIATE_FOCUS_MEMBERS(M)                                                  \
  template InputBaseState<M>::InputBaseState(ui::Window&, ui::Context<InputBaseState<M>>&); \
  template void InputBaseState<M>::on_blur(ui::Window&, ui::Context<InputBaseState<M>>&);
KELDO_FOR_INPUT_MODES(KELDO_INSTANTIATE_FOCUS_MEMBERS)

}  // namespace base::input::state
