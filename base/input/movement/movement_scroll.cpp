#include "base/input/movement/movement_scroll.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "base/input/editor/display_map/last_layout.h"
#include "base/input/movement/caret_follow.h"
#include "base/input/movement/movement.h"
#include "base/input/movement/movement_rows.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

namespace detail {

// The text area a scroll offset is measured for: its size and the height of a row.
struct ViewArea {
  ui::Size size;
  float line_height = 0;
};

// The last frame's text area; none before the first paint.
template <kind::InputModeKind M>
std::optional<ViewArea> last_view(const InputBaseState<M>& self) {
  if (!self.last_layout || !self.last_bounds) return std::nullopt;
  return ViewArea{self.last_bounds->size, self.last_layout->line_height};
}

// The view put at `y` on the rows as they stand: the rows measured before no longer move it, and those measured
// above its first line from now on will.
template <kind::InputModeKind M>
void anchor_rows_at(const InputBaseState<M>& self, float y, float line_height) {
  const movement::DisplayMap& map = self.display_map;
  const std::size_t rows = movement::display_row_count(map);
  if (rows == 0 || !(line_height > 0)) return;
  const float first = std::floor(std::max(-(y + self.painted_padding_top), 0.0f) / line_height);
  const std::size_t row = std::min(static_cast<std::size_t>(first), rows - 1);
  map.wrapper().set_anchor(map.wrapper().wrap_row_to_buffer_line(movement::wrap_row_of(map, row)));
}

// The scroll offset, starting from `from`, that brings `offset` into view of `view` with the margin. Sideways it
// reads the last frame's shapes of the offset's line, and stays where it is when the line has changed since.
template <kind::InputModeKind M>
std::optional<ui::Point> offset_showing(const InputBaseState<M>& self, std::size_t offset, bool with_margin,
                                        ui::Point from, ViewArea view) {
  const layout::LastLayout& layout = *self.last_layout;
  const float line_height = view.line_height;
  if (!(line_height > 0)) return std::nullopt;
  const float width = view.size.width;
  const float height = view.size.height;

  const rope::Point point = self.text.offset_to_point(offset);
  const auto wrap = self.display_map.wrap_map().buffer_pos_to_wrap_pos(point.row, point.column);
  const std::size_t display_row = movement::display_row_of(self.display_map, wrap.row);

  float x = from.x;
  if (const auto* line = layout.current_line(point.row, self.text, self.text_version)) {
    const std::size_t column = offset - std::min(offset, self.text.line_start(point.row));
    if (const std::optional<ui::Point> p = line->position_for_index(column, layout, false)) {
      const float pad = horizontal_scroll_padding(layout.text_align);
      const float visible_width = width - layout.text_offset_x;
      if (p->x - pad < -from.x) {
        x = pad - p->x;
      } else if (p->x + pad > visible_width - from.x) {
        x = visible_width - p->x - pad;
      }
    }
  }

  // The caret-follow margin of the document editor; one line elsewhere.
  const float margin = element::scroll_margin(line_height, height, self.scroll_margin_rows,
                                              !(M::EDITOR && with_margin) || self.mode.is_auto_grow());
  const float top = line_height * static_cast<float>(display_row);
  float y = from.y;
  if (top + line_height - margin < -from.y) {
    y = margin - line_height - top;
  } else if (top + margin > height - from.y) {
    y = height - top - margin;
  }
  return ui::Point{x, y};
}

// The content's height on the rows as they stand, `line_height` high: the last frame's, grown or shrunk by the rows
// that edits since the frame added or removed and by the rows' new height.
template <kind::InputModeKind M>
float content_height_now(const InputBaseState<M>& self, float line_height) {
  const layout::LastLayout& layout = *self.last_layout;
  if (!layout.wrap_rows) return self.content_size.height;
  const auto rows = static_cast<float>(self.display_map.wrapper().row_count());
  const auto rows_then = static_cast<float>(*layout.wrap_rows);
  return std::max(0.0f, self.content_size.height + line_height * rows - layout.line_height * rows_then);
}

// Rows measured above the first line the last frame showed, since it showed them, moved that line: the view follows
// it, so that it shows what it showed.
template <kind::InputModeKind M>
void follow_measured_rows(InputBaseState<M>& self) {
  const std::ptrdiff_t shift = self.display_map.wrapper().take_anchor_shift();
  if (shift == 0 || !self.last_layout) return;
  const float line_height = self.last_layout->line_height;
  const ui::Point at = self.scroll_handle.offset();
  // The handle keeps its offset within the content, which the measured rows changed.
  self.scroll_handle.update(self.scroll_handle.bounds(),
                            {self.content_size.width, content_height_now(self, line_height)});
  self.scroll_handle.set_offset({at.x, at.y - line_height * static_cast<float>(shift)});
}

// Measures the rows that a view showing `offset` reaches, so that the view lands where they put it, the view that
// shows now kept in place on them.
template <kind::InputModeKind M>
void measure_rows_showing(InputBaseState<M>& self, std::size_t offset, ViewArea view) {
  if (!(view.line_height > 0)) return;
  const auto rows_in_view = static_cast<std::size_t>(std::ceil(view.size.height / view.line_height)) + 1;
  self.display_map.wrapper().measure_around(self.text.offset_to_point(offset).row, rows_in_view, rows_in_view);
  follow_measured_rows(self);
}

// `wanted`, moved no further than `direction` allows from the current offset and clamped to the content of a
// view `view_height` high on rows `line_height` high.
template <kind::InputModeKind M>
ui::Point allowed_scroll(const InputBaseState<M>& self, ui::Point wanted, ScrollDirection direction, float view_height,
                         float line_height) {
  const ui::Point current = self.scroll_handle.offset();
  float y = wanted.y;
  if (direction == ScrollDirection::TowardStart) y = std::max(y, current.y);
  if (direction == ScrollDirection::TowardEnd) y = std::min(y, current.y);

  const float content_height = content_height_now(self, line_height);
  const float lowest_y = std::min(view_height - content_height, 0.0f);
  return ui::Point{std::min(wanted.x, 0.0f), std::clamp(y, lowest_y, 0.0f)};
}

// Asks the next paint for `wanted`, as far as `direction` and the content allow.
template <kind::InputModeKind M>
void request_scroll(InputBaseState<M>& self, ui::Point wanted, ScrollDirection direction,
                    ui::Context<InputBaseState<M>>& cx) {
  self.pending_scroll_offset =
      allowed_scroll(self, wanted, direction, self.input_bounds.size.height, self.last_layout->line_height);
  cx.notify();
}

}  // namespace detail

template <kind::InputModeKind M>
void scroll_to_with_padding(InputBaseState<M>& self, std::size_t offset, ScrollDirection direction, bool with_margin,
                            ui::Context<InputBaseState<M>>& cx) {
  if constexpr (!M::EDITOR) {
    // A plain field scrolls only sideways, and where the caret stands across a line edited since the last frame
    // is known once the next frame lays the line out. That frame follows the caret itself, as it does after
    // typing; an offset asked for now, measured on the old line, would override it, and so would one asked for
    // before the edit.
    if (self.last_layout && self.last_layout->current_line(self.text.offset_to_point(offset).row, self.text,
                                                           self.text_version) == nullptr) {
      self.pending_scroll_offset.reset();
      return;
    }
  }
  const std::optional<detail::ViewArea> view = detail::last_view(self);
  if (!view) return;
  if constexpr (M::EDITOR) {
    // An edit since the last frame moves rows the frame has not wrapped yet and may change the bounds the next
    // frame gives the editor (the window's footer grows with the text): that frame places the view, once it has
    // laid the new text out.
    if (self.last_layout->text_version != self.text_version) {
      self.scroll_after_layout = ScrollRequest{offset, direction, with_margin};
      self.pending_scroll_offset.reset();
      cx.notify();
      return;
    }
  }
  self.scroll_after_layout.reset();
  detail::measure_rows_showing(self, offset, *view);
  const std::optional<ui::Point> wanted =
      detail::offset_showing(self, offset, with_margin, self.scroll_handle.offset(), *view);
  if (wanted) detail::request_scroll(self, *wanted, direction, cx);
}

template <kind::InputModeKind M>
void scroll_after_layout(InputBaseState<M>& self, ui::Size view, float line_height) {
  const std::optional<ScrollRequest> request = std::exchange(self.scroll_after_layout, std::nullopt);
  if (!request || !self.last_layout) return;
  const std::size_t offset =
      rope_ext::clip_offset(self.text, std::min(request->offset, self.text.len()), rope::Bias::Left);
  detail::measure_rows_showing(self, offset, {view, line_height});
  const std::optional<ui::Point> wanted =
      detail::offset_showing(self, offset, request->with_margin, self.scroll_handle.offset(), {view, line_height});
  if (wanted) {
    self.pending_scroll_offset = detail::allowed_scroll(self, *wanted, request->direction, view.height, line_height);
  }
}

template <kind::InputModeKind M>
std::optional<ScrollAnchor> scroll_anchor(const InputBaseState<M>& self) {
  if (!M::EDITOR || self.mode.is_auto_grow() || !self.last_layout) return std::nullopt;
  const float h = self.last_layout->line_height;
  const movement::DisplayMap& map = self.display_map;
  const std::size_t rows = movement::display_row_count(map);
  if (!(h > 0) || rows == 0) return std::nullopt;
  // Tops measured from the view's top, the padding's, down to the text area's bottom.
  const float above = self.painted_padding_top;
  const float scroll = self.pending_scroll_offset.value_or(self.scroll_handle.offset()).y;
  auto top_of = [&](std::size_t row) { return h * static_cast<float>(row) + scroll + above; };

  const std::size_t caret = caret_position(self);
  const float caret_top = top_of(movement::display_row_of_offset(map, caret, self.cursor_affinity));
  if (caret_top + h > 0 && caret_top < above + self.input_bounds.size.height) {
    return ScrollAnchor{caret, self.cursor_affinity, caret_top, h, true};
  }
  const float first = std::floor(std::max(-(scroll + above), 0.0f) / h);
  const std::size_t row = std::min(static_cast<std::size_t>(first), rows - 1);
  const std::size_t start = map.wrapper().display_point_to_offset({movement::wrap_row_of(map, row), 0, 0});
  return ScrollAnchor{start, false, top_of(row), h, false};
}

template <kind::InputModeKind M>
void hold_scroll_anchor(InputBaseState<M>& self, const ScrollAnchor& anchor, ui::Size view, float line_height) {
  if (!self.last_layout || !(anchor.line_height > 0) || !(line_height > 0)) return;
  const float above = self.padding.top;
  float top = anchor.top;
  if (anchor.caret) {
    top = std::max(std::min(top, above + view.height - line_height), 0.0f);
  } else {
    top *= line_height / anchor.line_height;
  }
  const std::size_t row = movement::display_row_of_offset(self.display_map, anchor.offset, anchor.upstream);
  const ui::Point from = self.pending_scroll_offset.value_or(self.scroll_handle.offset());
  // The handle learns the new extent first, which its offset is kept within; the frame's layout gives it the
  // extent it measures.
  const ui::Bounds box{self.scroll_handle.bounds().origin, view};
  self.scroll_handle.update(box, {self.content_size.width, detail::content_height_now(self, line_height)});
  const float y = top - above - line_height * static_cast<float>(row);
  detail::anchor_rows_at(self, y, line_height);
  self.scroll_handle.set_offset({from.x, y});
  self.pending_scroll_offset.reset();
}

template <kind::InputModeKind M>
void scroll_page_with_caret(InputBaseState<M>& self, std::ptrdiff_t rows, ui::Context<InputBaseState<M>>& cx) {
  if (!self.last_layout) return;
  const std::optional<detail::ViewArea> view = detail::last_view(self);
  if (!view) return;
  detail::measure_rows_showing(self, caret_position(self), *view);
  const ui::Point current = self.scroll_handle.offset();
  const ui::Point paged{current.x, current.y - self.last_layout->line_height * static_cast<float>(rows)};
  const std::optional<ui::Point> wanted = detail::offset_showing(self, caret_position(self), true, paged, *view);
  if (wanted) {
    detail::request_scroll(self, *wanted, rows >= 0 ? ScrollDirection::TowardEnd : ScrollDirection::TowardStart, cx);
  }
}

template <kind::InputModeKind M>
void update_scroll_offset(InputBaseState<M>& self, std::optional<ui::Point> offset,
                          ui::Context<InputBaseState<M>>& cx) {
  const ui::Point current = self.scroll_handle.offset();
  const float lowest_x = std::min(self.input_bounds.size.width - self.content_size.width, 0.0f);
  const float lowest_y = std::min(self.input_bounds.size.height - self.content_size.height, 0.0f);
  const float x = std::clamp(offset ? offset->x : current.x, lowest_x, 0.0f);
  const float y = M::EDITOR ? std::clamp(offset ? offset->y : current.y, lowest_y, 0.0f) : 0.0f;
  if (ui::Point{x, y} != current) {
    self.scroll_handle.set_offset(ui::Point{x, y});
    cx.notify();
  }
}

template <kind::InputModeKind M>
void set_input_bounds(InputBaseState<M>& self, ui::Bounds bounds,
                      display_map::text_wrapper::TextMeasurement& measurement, ui::Context<InputBaseState<M>>& cx) {
  const bool width_changed = bounds.size.width != self.input_bounds.size.width;
  self.input_bounds = bounds;
  if (!width_changed || !self.last_layout) return;
  self.display_map.wrapper().set_wrap_width(self.soft_wrap ? self.last_layout->wrap_width : std::nullopt, measurement);
  self.display_map.refresh_folds();
  self.mode.update_auto_grow(self.display_map);
  cx.notify();
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(scroll_to_with_padding)
KELDO_INSTANTIATE_FOR_INPUT_MODES(scroll_after_layout)
KELDO_INSTANTIATE_FOR_INPUT_MODES(scroll_anchor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(hold_scroll_anchor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(scroll_page_with_caret)
KELDO_INSTANTIATE_FOR_INPUT_MODES(update_scroll_offset)
KELDO_INSTANTIATE_FOR_INPUT_MODES(set_input_bounds)

}  // namespace base::input::state
