#include "base/input/pointer/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/auto_scroll.h"
#include "base/input/editing/clipboard.h"
#include "base/input/editor/display_map/line_measurer.h"
#include "base/input/editor/display_map/line_wrap.h"
#include "base/input/lsp/features.h"
#include "base/input/mask/masked_text.h"
#include "base/input/model/selection.h"
#include "base/input/movement/columnar_selection.h"
#include "base/input/movement/movement.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"
#include "base/widgets/global_state.h"
#include "lib/unicode/grapheme.h"
#include "ui/panic.h"

namespace base::input::state {

namespace pointer_detail {

template <kind::InputModeKind M>
bool inside_active(const InputBaseState<M>& self, std::size_t offset) {
  const cursor::Selection& active = self.selections.active();
  return offset >= active.start && offset < active.end;
}

// The last frame laid out another text than the current one: an edit came before the next frame.
template <kind::InputModeKind M>
bool layout_behind_text(const InputBaseState<M>& self) {
  return self.last_layout->text && self.last_layout->text_version != self.text_version;
}

// The grapheme boundary of `row` nearest to `x`, counting each grapheme one column of `column_width`: the
// fallback for a line the last frame did not lay out while no text measurer is installed (before the first frame),
// since a count of columns misplaces proportional text.
std::size_t closest_column(std::string_view row, float x, float column_width) {
  const float columns = column_width > 0 ? std::round(x / column_width) : 0;
  std::size_t at = 0;
  for (float k = 0; k < columns && at < row.size(); ++k) {
    at = std::max(at + 1, unicode::next_grapheme_boundary(row, at));
  }
  return std::min(at, row.size());
}

// The one-line field's shown text (bullets when masked) measured as it is now, in the field's plain font: the
// grapheme boundary nearest to `x`.
template <kind::InputModeKind M>
std::size_t closest_in_shown_line(const InputBaseState<M>& self, std::string_view shown, float x) {
  const auto& wrapper = self.display_map.wrapper();
  display_map::text_wrapper::TextMeasurement* measurement = self.display_map.measurement();
  if (measurement == nullptr || !wrapper.initialized()) return closest_column(shown, x, self.last_layout->space_width);
  const auto measurer = measurement->line_measurer(wrapper.font(), wrapper.font_size());
  return display_map::text_wrapper::closest_boundary_in_row(shown, 0, {0, shown.size()}, 0, x, {}, *measurer);
}

// The document editor's point (x from the text's left edge, y from the text bounds' top) on the rows of the
// current text, which the display map keeps through every edit: a line the edits left alone is read on the last
// frame's shapes, another is measured as it is now. None when the rows are not those of the current text.
template <kind::InputModeKind M>
std::optional<ResolvedPosition> resolve_on_current_rows(const InputBaseState<M>& self, float x, float y) {
  const display_map::DisplayMap& map = self.display_map;
  const auto& wrapper = map.wrapper();
  const layout::LastLayout& layout = *self.last_layout;
  const float h = layout.line_height;
  const std::size_t rows = map.display_row_count();
  if (!(h > 0) || rows == 0 || !wrapper.initialized() || !(wrapper.text() == self.text)) return std::nullopt;
  if (y < 0) return ResolvedPosition{0};
  const auto display_row = static_cast<std::size_t>(y / h);
  // Below every row: the end of the last line shown.
  if (display_row >= rows) return ResolvedPosition{self.text.line_end(map.display_row_to_buffer_line(rows - 1))};

  const std::size_t wrap_row = map.fold_map().wrap_row_of(display_row);
  const std::size_t line = wrapper.wrap_row_to_buffer_line(wrap_row);
  const std::size_t row_in_line = wrap_row - std::min(wrap_row, wrapper.rows_before_line(line));
  // A fold hides whole lines, so the rows of a shown line are consecutive display rows.
  const float line_y = y - h * static_cast<float>(display_row - std::min(display_row, row_in_line));
  if (const auto* laid_out = layout.current_line(line, self.text, self.text_version)) {
    if (const auto found = laid_out->closest_index_for_position({x, line_y}, layout)) {
      return ResolvedPosition{self.text_offset(self.text.line_start(line) + found->index), found->at_row_end,
                              laid_out->columns_past_line_end({x, line_y}, layout)};
    }
  }
  const std::size_t row_start = wrapper.display_point_to_offset({wrap_row, row_in_line, 0});
  const std::size_t row_end = std::max(row_start, wrapper.display_point_to_offset({wrap_row, row_in_line, SIZE_MAX}));
  display_map::text_wrapper::TextMeasurement* measurement = map.measurement();
  const std::size_t at = measurement != nullptr
                             ? wrapper.closest_offset_in_row(wrap_row, x, *measurement)
                             : row_start + closest_column(self.text.slice(row_start, row_end), x, layout.space_width);
  // The end of a row that is not its line's last belongs to the row above it.
  return ResolvedPosition{at, at == row_end && row_end < self.text.line_end(line)};
}

}  // namespace pointer_detail

template <kind::InputModeKind M>
ResolvedPosition resolve_mouse_position(const InputBaseState<M>& self, ui::Point point) {
  if (self.text.len() == 0 || !self.last_bounds || !self.last_layout) return {};
  const layout::LastLayout& layout = *self.last_layout;
  const auto& lines = *layout.lines;
  const float x = point.x - self.last_bounds->origin.x - layout.text_offset_x;
  const bool behind = pointer_detail::layout_behind_text(self);
  if constexpr (!M::EDITOR) {
    // The one line edited since the frame is measured as it is now shown.
    if (behind && layout.current_line(0, self.text, self.text_version) == nullptr) {
      const std::string shown = self.masked ? element::bullets_for(self.text.to_string()) : self.text.to_string();
      return {self.text_offset(pointer_detail::closest_in_shown_line(self, shown, x))};
    }
    if (lines.empty() || layout.row_start_offsets.empty()) return {self.text.len()};
    return {self.text_offset(layout.row_start_offsets[0] + lines[0].closest_index_for_x(x, layout))};
  } else {
    if (behind) {
      if (const auto current = pointer_detail::resolve_on_current_rows(self, x, point.y - self.last_bounds->origin.y))
        return *current;
    }
    const float y0 = point.y - self.last_bounds->origin.y - layout.first_line_top;
    const std::size_t n = std::min(layout.visible_rows.size(), lines.size());
    if (n == 0) return {self.text.len()};
    if (layout.row_start_offsets.size() < n) ui::panic("laid-out lines without their start offsets");
    float above = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float y = y0 - above;
      const std::size_t start = layout.row_start_offsets[i];
      if (auto found = lines[i].closest_index_for_position({x, y}, layout)) {
        return {self.text_offset(start + found->index), found->at_row_end,
                lines[i].columns_past_line_end({x, y}, layout)};
      }
      if (y < 0) return {self.text_offset(start)};
      above += lines[i].size(layout.line_height).height;
    }
    // Below every laid-out line: the end of the last one.
    const auto& last = lines[n - 1];
    const float last_y = std::max(0.0f, last.size(layout.line_height).height - layout.line_height);
    return {self.text_offset(layout.row_start_offsets[n - 1] + last.len), false,
            last.columns_past_line_end({x, last_y}, layout)};
  }
}

namespace pointer_detail {

// The grapheme under the point on the last frame's rows; none off the text.
template <kind::InputModeKind M>
std::optional<std::size_t> offset_under_point(const InputBaseState<M>& self, ui::Point point) {
  if (self.text.len() == 0 || !self.last_bounds || !self.last_layout || layout_behind_text(self)) return std::nullopt;
  const layout::LastLayout& layout = *self.last_layout;
  const auto& lines = *layout.lines;
  const float x = point.x - self.last_bounds->origin.x - layout.text_offset_x;
  // The one-line field reads only x, on its single line.
  float y = M::EDITOR ? point.y - self.last_bounds->origin.y - layout.first_line_top : 0;
  const std::size_t n =
      std::min({M::EDITOR ? layout.visible_rows.size() : 1, lines.size(), layout.row_start_offsets.size()});
  for (std::size_t i = 0; i < n && y >= 0; ++i) {
    const float height = lines[i].size(layout.line_height).height;
    if (y < height) {
      const auto index = lines[i].index_for_position({x, y}, layout);
      if (!index) return std::nullopt;
      return self.text_offset(layout.row_start_offsets[i] + *index);
    }
    y -= height;
  }
  return std::nullopt;
}

// The selection a press or a drag has just made is the one the writer pointed at: the view stays.
template <kind::InputModeKind M>
void keep_view_on_selection(InputBaseState<M>& self) {
  self.pointed_selection = self.selections.active();
}

}  // namespace pointer_detail

template <kind::InputModeKind M>
std::size_t word_offset_at_point(const InputBaseState<M>& self, ui::Point point) {
  if (const auto under = pointer_detail::offset_under_point(self, point)) return *under;
  return resolve_mouse_position(self, point).offset;
}

template <kind::InputModeKind M>
void extend_selection_to_point(InputBaseState<M>& self, ui::Point point, ui::Context<InputBaseState<M>>& cx) {
  const ResolvedPosition at = resolve_mouse_position(self, point);
  if (self.column_anchor) {
    if constexpr (M::EDITOR) {
      build_columnar_selection(self, self.column_anchor->first, self.column_anchor->second, at.offset, at.overshoot,
                               cx);
    }
    return;
  }
  self.select_to_with_affinity(at.offset, at.upstream, cx);
  pointer_detail::keep_view_on_selection(self);
}

template <kind::InputModeKind M>
bool auto_scroll_step(InputBaseState<M>& self, float step, ui::Context<InputBaseState<M>>& cx) {
  const ui::Point offset = self.scroll_handle.offset();
  update_scroll_offset(self, ui::Point{offset.x, offset.y + step}, cx);
  if (self.auto_scroll.pointer_position) extend_selection_to_point(self, *self.auto_scroll.pointer_position, cx);
  return true;
}

namespace pointer_detail {

// A left press selects by its click count: a caret, a word, a line; with shift it extends the selection, with alt
// it adds a caret or starts a box.
template <kind::InputModeKind M>
void press_left(InputBaseState<M>& self, const ui::MouseDownEvent& press, const ResolvedPosition& at,
                ui::Context<InputBaseState<M>>& cx) {
  if (press.click_count >= 3) {
    const ByteRange line = selection::TextSelector::line_range(self.text, at.offset);
    self.history.break_transaction_coalescing();
    self.selections.replace_all({self.selections.active()});
    cursor::Selection& active = self.selections.active_mut();
    std::tie(active.start, active.end) = self.normalize_token_range(line.start, line.end);
    self.anchor_selection.reset();
    cx.notify();
    return;
  }
  if (press.click_count == 2) {
    self.select_word(word_offset_at_point(self, press.position), cx);
    if (global_state::GlobalState::touched_within_a_second(cx.app())) keep_touch_selection(self, cx);
    return;
  }
  if constexpr (M::EDITOR) {
    if (press.modifiers.alt) {
      if (press.modifiers.shift) {
        self.column_anchor = {at.offset, at.overshoot};
        self.selecting = true;
        place_caret_with_affinity(self, at.offset, at.upstream, cx);
      } else {
        self.add_cursor_at(at.offset, cx);
        self.column_anchor = {at.offset, at.overshoot};
      }
      return;
    }
  }
  if (press.modifiers.shift) {
    self.select_to_with_affinity(at.offset, at.upstream, cx);
  } else {
    place_caret_with_affinity(self, at.offset, at.upstream, cx);
  }
}

}  // namespace pointer_detail

template <kind::InputModeKind M>
void on_mouse_down(InputBaseState<M>& self, const ui::MouseDownEvent& press, ui::Window& window,
                   ui::Context<InputBaseState<M>>& cx) {
  if (window.default_prevented()) return;
  // A press on a field takes the keyboard there, so that typing reaches it.
  if (!self.disabled && !self.focus_handle.is_focused(window)) window.focus(self.focus_handle);
  self.history.break_transaction_coalescing();
  if constexpr (M::EDITOR) M::clear_inline_completion(self, cx);
  if (press.button == ui::MouseButton::Middle) {
    const ResolvedPosition at = resolve_mouse_position(self, press.position);
    paste_primary_selection(self, at.offset, at.upstream, window, cx);
    return;
  }

  const bool left = press.button == ui::MouseButton::Left;
  if (left && press.click_count == 1 && touch_selection_shown(self)) {
    const std::size_t offset = resolve_mouse_position(self, press.position).offset;
    const cursor::Selection& active = self.selections.active();
    if (active.start < offset && offset < active.end) {
      self.touch_selection->flag = true;
      cx.notify();
      return;
    }
  }
  if (self.kept_touch_selection) {
    self.kept_touch_selection.reset();
    self.touch_selection.reset();
    cx.notify();
  }
  if (self.marked_range && self.marked_range->is_collapsed()) self.end_composition();

  self.selecting = true;
  const ResolvedPosition at = resolve_mouse_position(self, press.position);
  if constexpr (M::EDITOR) {
    if (handle_click_hover_definition(self, press, at.offset, window, cx)) return;
  }

  if (press.button == ui::MouseButton::Right) {
    if (!self.context_menu_enabled) return;
    if (!pointer_detail::inside_active(self, at.offset)) {
      place_caret_with_affinity(self, at.offset, false, cx);
      pointer_detail::keep_view_on_selection(self);
    }
    self.pending_right_click = {press.position, at.offset};
    return;
  }
  if (!left) return;
  // Whatever the press selects lies under the pointer, in view: the view stays where it is.
  pointer_detail::press_left(self, press, at, cx);
  pointer_detail::keep_view_on_selection(self);
}

template <kind::InputModeKind M>
RightClickInfo right_click_info(const InputBaseState<M>& self) {
  bool definitions = false;
  bool code_actions = false;
  if constexpr (M::EDITOR) {
    definitions = self.extras.lsp.definition_provider != nullptr;
    code_actions = !self.extras.lsp.code_action_providers.empty();
  }
  return RightClickInfo{self.disabled, self.read_only, M::EDITOR,   !self.selections.active().is_collapsed(),
                        self.masked,   definitions,    code_actions};
}

template <kind::InputModeKind M>
void handle_right_click_menu(InputBaseState<M>& self, ui::Point position, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx) {
  using Self = InputBaseState<M>;
  window.defer([weak = cx.weak_entity(), hook = self.right_click_hook, position, info = right_click_info(self)](
                   ui::Window& w, ui::App& app) {
    if (!weak.upgrade()) return;
    const std::optional<ui::FocusId> before = w.focused_id();
    std::vector<ui::MenuItem> items;
    (*hook)(position, info, items, w, app);
    (void)weak.update(app, [&](Self& input, ui::Context<Self>& icx) {
      const std::optional<ui::FocusHandle> now = w.focused();
      const bool changed = w.focused_id() != before;
      const bool input_focused = input.focus_handle.is_focused(w);
      if (!changed && !input_focused && input.has_selection_focus(w)) return;
      const bool link = changed && now && !input_focused;
      input.set_selection_focus(link ? &*now : nullptr, icx);
    });
  });
}

template <kind::InputModeKind M>
void on_mouse_up(InputBaseState<M>& self, const ui::MouseUpEvent& release, ui::Window& window,
                 ui::Context<InputBaseState<M>>& cx) {
  if (release.button == ui::MouseButton::Right) {
    const auto pending = std::exchange(self.pending_right_click, std::nullopt);
    if (pending && !self.disabled) {
      if (!pointer_detail::inside_active(self, pending->second)) {
        place_caret_with_affinity(self, pending->second, false, cx);
        pointer_detail::keep_view_on_selection(self);
      }
      if constexpr (M::EDITOR) handle_hover_definition(self, pending->second, window, cx);
      if (self.right_click_hook) handle_right_click_menu(self, pending->first, window, cx);
    }
  }
  cursor::Selection& active = self.selections.active_mut();
  if (active.is_collapsed()) active.reversed = false;
  if (std::exchange(self.selecting, false)) publish_primary_selection(self, cx.app());
  self.anchor_selection.reset();
  self.column_anchor.reset();
  self.auto_scroll.stop();
}

template <kind::InputModeKind M>
void on_window_mouse_up(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.auto_scroll.stop();
  if (std::exchange(self.selecting, false)) publish_primary_selection(self, cx.app());
  self.column_anchor.reset();
}

template <kind::InputModeKind M>
void on_drag_move(InputBaseState<M>& self, ui::Point position, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (self.text.len() == 0 || !self.last_layout || !self.focus_handle.is_focused(window) || !self.selecting) return;
  self.auto_scroll.pointer_position = position;
  if constexpr (M::EDITOR) {
    extend_selection_to_point(self, position, cx);
    const std::optional<float> step =
        auto_scroll::edge_step(position.y, self.input_bounds.origin.y, self.input_bounds.size.height);
    self.auto_scroll.set(step, cx, [](InputBaseState<M>& s, float d, ui::Context<InputBaseState<M>>& c) {
      return auto_scroll_step(s, d, c);
    });
  } else {
    if (!self.column_anchor) extend_selection_to_point(self, position, cx);
  }
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(resolve_mouse_position)
KELDO_INSTANTIATE_FOR_INPUT_MODES(word_offset_at_point)
KELDO_INSTANTIATE_FOR_INPUT_MODES(extend_selection_to_point)
KELDO_INSTANTIATE_FOR_INPUT_MODES(auto_scroll_step)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_mouse_down)
KELDO_INSTANTIATE_FOR_INPUT_MODES(right_click_info)
KELDO_INSTANTIATE_FOR_INPUT_MODES(handle_right_click_menu)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_mouse_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_window_mouse_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(on_drag_move)

}  // namespace base::input::state
