/*
 * Scrolls the text for wheel events and turns a long press into a word selection kept for touch
 * handles. Two fields of the input carry the touch state: kept_touch_selection is the range that
 * was kept, and touch_selection holds the dragged handle and the flag that shows the menu. A long
 * press writes both as it begins and moves, the wheel only flips the flag, and the handle geometry
 * is worked out from both on request. The kept range is compared with the active selection at each
 * such request, so a selection changed elsewhere hides the handles even if nobody dropped the
 * fields.
 */
#include "base/input/pointer/scroll_input.h"

#include <cstddef>
#include <optional>

#include "base/input/movement/movement.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/pointer/pointer.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

// Shows the menu at once, unlike on_long_press, which keeps it hidden until the finger lifts.
template <kind::InputModeKind M>
void keep_touch_selection(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  const cursor::Selection& active = self.selections.active();
  self.kept_touch_selection = ByteRange{active.start, active.end};
  self.touch_selection = TouchSelection{std::nullopt, true};
  cx.notify();
}

// Takes no context, so it cannot ask for a redraw; the caller must notify, as on_long_press does
// once its new state is set.
template <kind::InputModeKind M>
void drop_touch_selection(InputBaseState<M>& self) {
  self.kept_touch_selection.reset();
  self.touch_selection.reset();
}

template <kind::InputModeKind M>
std::optional<TouchSelectionHandles> touch_selection(const InputBaseState<M>& self) {
  if (!self.kept_touch_selection || !self.touch_selection || !self.last_layout || !self.last_bounds)
    return std::nullopt;
  const cursor::Selection& active = self.selections.active();
  if (*self.kept_touch_selection != ByteRange{active.start, active.end}) return std::nullopt;
  const layout::LastLayout& layout = *self.last_layout;
  const ui::Bounds input = self.input_bounds;
  const float h = layout.line_height;
  // An offset outside the laid-out range has no point to look up, so its handle goes to the
  // input's left edge at fallback_y.
  const auto handle_at = [&](std::size_t text_offset, float fallback_y) {
    const ByteRange visible = layout.visible_range;
    const std::size_t offset = self.laid_out_offset(text_offset);
    // The end of the range counts as laid out: with 10 to 20 visible, a selection ending at 20
    // still gets its real point, while 21 falls back.
    if (offset == visible.end || (visible.start <= offset && offset < visible.end)) {
      // The point's y already counts from the content's top, the first laid-out line's top included.
      if (auto point = layout.line_and_position_for_offset(offset).point) {
        return ui::Bounds{{self.last_bounds->origin.x + point->x, self.last_bounds->origin.y + point->y}, {0, h}};
      }
    }
    return ui::Bounds{{input.origin.x, fallback_y}, {0, h}};
  };
  // A handle partly cut off at the top or bottom still counts as visible, and one exactly on the
  // left or right edge does too.
  const auto visible = [&](const ui::Bounds& b) {
    const float top = b.origin.y;
    return top < input.origin.y + input.size.height && top + h > input.origin.y && b.origin.x >= input.origin.x &&
           b.origin.x <= input.origin.x + input.size.width;
  };
  TouchSelectionHandles handles;
  // The fallbacks lie just outside the strict vertical test. For an input at y 100, 200 high, with
  // 20 pixel lines, the start falls back to 80 and 80 + 20 is not above 100; the end falls back to
  // 300, which is not below 300. Both report as not visible.
  handles.start_handle = handle_at(active.start, input.origin.y - h);
  handles.end_handle = handle_at(active.end, input.origin.y + input.size.height);
  handles.start_visible = visible(handles.start_handle);
  handles.end_visible = visible(handles.end_handle);
  handles.dragged_handle = self.touch_selection->dragged_handle;
  handles.menu_visible = self.touch_selection->flag;
  return handles;
}

template <kind::InputModeKind M>
bool touch_selection_shown(const InputBaseState<M>& self) {
  const std::optional<TouchSelectionHandles> handles = touch_selection(self);
  return handles && handles->start_handle != handles->end_handle;
}

template <kind::InputModeKind M>
void on_scroll_wheel(InputBaseState<M>& self, const ui::ScrollWheelEvent& wheel, ui::Window& window,
                     ui::Context<InputBaseState<M>>& cx) {
  // Before the first layout there is no measured line, so the default text style supplies the
  // height.
  const float line_height = self.last_layout && self.last_layout->line_height > 0
                                ? self.last_layout->line_height
                                : ui::TextStyle{}.line_height_px(window.rem_size());
  // A delta of 3 lines at a line height of 20 scrolls 60 pixels; a pixel delta is taken as it is.
  const float scale = wheel.delta.unit == ui::ScrollDelta::Unit::Lines ? line_height : 1.0f;
  const ui::Point before = self.scroll_handle.offset();
  const float dy = M::EDITOR ? wheel.delta.delta.y * scale : 0.0f;
  update_scroll_offset(self, ui::Point{before.x + wheel.delta.delta.x * scale, before.y + dy}, cx);
  // At either end the wheel goes on to an enclosing scroll view.
  if (self.scroll_handle.offset() != before) cx.stop_propagation();
  // The text moved away from under the pointer, and the diagnostic with it.
  if (self.hovered_diagnostic) {
    self.hovered_diagnostic.reset();
    cx.notify();
  }

  if (self.kept_touch_selection && self.touch_selection) {
    // The menu hides while a scroll is under way and returns with the Ended phase; a redraw is
    // asked for only when the flag changes.
    const bool show = wheel.touch_phase == ui::TouchPhase::Ended;
    if (self.touch_selection->flag != show) {
      self.touch_selection->flag = show;
      cx.notify();
    }
  }
}

namespace pointer_detail {

namespace {

// The code points with Unicode's White_Space property: no-break spaces such as 0xA0 count, the
// zero-width space 0x200B does not.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// True for a collapsed selection too, so a press that found no word and one that found only spaces
// are handled alike.
template <kind::InputModeKind M>
bool blank_selection(const InputBaseState<M>& self) {
  const cursor::Selection& active = self.selections.active();
  if (active.is_collapsed()) return true;
  const std::size_t start = self.text.utf16_to_offset(self.text.offset_to_utf16(active.start));
  const std::size_t end = self.text.utf16_to_offset(self.text.offset_to_utf16(active.end));
  for (std::size_t at = start; at < end;) {
    const std::optional<char32_t> c = self.text.char_at(at);
    if (!c) break;
    if (!is_white_space(*c)) return false;
    // One byte on, clipped to the right, is the start of the next character: from a three-byte
    // space at 4, offset 5 clips to 7.
    at = self.text.clip_offset(at + 1, rope::Bias::Right);
  }
  return true;
}

}  // namespace pointer_detail

template <kind::InputModeKind M>
bool on_long_press(InputBaseState<M>& self, const ui::LongPressEvent& press, ui::Window& window,
                   ui::Context<InputBaseState<M>>& cx) {
  // Only Began goes on past the switch; the other phases finish here and report the gesture as
  // taken.
  switch (press.phase) {
    case ui::GesturePhase::Ended:
    case ui::GesturePhase::Cancelled:
      self.selecting = false;
      self.anchor_selection.reset();
      if (self.kept_touch_selection && self.touch_selection) self.touch_selection->flag = true;
      cx.notify();
      return true;
    case ui::GesturePhase::Moved: {
      const ResolvedPosition at = resolve_mouse_position(self, press.position);
      // With an anchor the drag extends the selection; without one, as after a press on blank
      // text, it just moves the caret.
      if (self.anchor_selection) {
        self.select_to_with_affinity(at.offset, at.upstream, cx);
      } else {
        move_to_with_affinity(self, at.offset, at.upstream, cx);
      }
      const cursor::Selection& active = self.selections.active();
      self.kept_touch_selection = ByteRange{active.start, active.end};
      // An existing entry is left alone, so the menu stays hidden during the drag.
      if (!self.touch_selection) self.touch_selection = TouchSelection{};
      return true;
    }
    case ui::GesturePhase::Began:
      break;
  }
  if (self.disabled) return false;
  if (!self.focus_handle.is_focused(window)) window.focus(self.focus_handle);
  self.history.break_transaction_coalescing();
  if constexpr (M::EDITOR) M::clear_inline_completion(self, cx);
  drop_touch_selection(self);

  const ResolvedPosition at = resolve_mouse_position(self, press.start_position);
  // Extra carets are dropped, since only the active selection is kept for the handles.
  self.selections.replace_all({self.selections.active()});
  std::size_t caret = at.offset;
  if (self.inline_tokens) {
    // A press inside an inline token puts the caret after it: for a token from 5 to 12, a press at
    // 8 gives 12.
    if (const inline_tokens::InlineTokenSpan* token = self.inline_tokens->containing(at.offset))
      caret = token->range.end;
  }
  // Collapsed first, so that if no word gets selected the blank check below sees a bare caret and
  // not the previous selection.
  cursor::Selection& active = self.selections.active_mut();
  active.start = active.end = caret;
  active.reversed = false;
  self.select_word(word_offset_at_point(self, press.start_position), cx);
  if (pointer_detail::blank_selection(self)) {
    move_to_with_affinity(self, at.offset, at.upstream, cx);
    // Without the anchor, later Moved phases take the caret branch above.
    self.anchor_selection.reset();
  }
  self.selecting = true;
  const cursor::Selection& kept = self.selections.active();
  self.kept_touch_selection = ByteRange{kept.start, kept.end};
  self.touch_selection = TouchSelection{};  // menu hidden while the finger is down
  cx.notify();
  return true;
}

// The template bodies live in this source file, so other sources can link only to the modes
// instantiated here.
KELDO_INSTANTIATE_FOR_INPUT_MODES(keep_touch_selection)
KELDO_INSTANTIATE_FOR_INPUT_MODES(drop_touch_selection)
KELDO_INSTANTIATE_FOR_INPUT_MODES(touch_selection)
KELDO_INSTANTIATE_FOR_INPUT_MODES(touch_selection_shown)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_scroll_wheel)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_long_press)

}  // namespace base::input::state
