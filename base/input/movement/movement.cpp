/*
 * Computes where carets may stand and where they go by character, word, line and display row, and
 * applies the results to the selections. The lookup functions only read the state and return
 * offsets. Motion and extension send those through cursor_boundary, store the new selections and
 * then refresh what depends on them: affinity, preferred column and scroll position. Vertical
 * motion goes from a preferred column through vertical_target, which asks the last frame's layout
 * for the closest character. The single cursor_affinity belongs to the selection at index 0, so
 * both have to be updated together.
 */
#include "base/input/movement/movement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/input/editor/display_map/last_layout.h"
#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement_rows.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/movement/movement_words.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
std::size_t caret_position(const InputBaseState<M>& self) {
  return self.marked_range ? self.marked_range->end : self.selections.active().head();
}

template <kind::InputModeKind M>
std::size_t cursor_boundary(const InputBaseState<M>& self, std::size_t offset, rope::Bias bias) {
  const bool right = bias == rope::Bias::Right;
  // Clipping comes first, because the token lookup and the two character reads below need an
  // offset on a character boundary inside the text.
  std::size_t c = self.text.clip_offset(offset, bias);
  if (self.inline_tokens) {
    if (const inline_tokens::InlineTokenSpan* token = self.inline_tokens->containing(c)) {
      c = right ? token->range.end : token->range.start;
    }
  }
  // In "a\r\nb" offset 2 lies between CR and LF: Left bias gives 1, Right bias gives 3. The two
  // comparisons keep char_at within the text at both ends.
  if (c > 0 && c < self.text.len() && self.text.char_at(c - 1) == U'\r' && self.text.char_at(c) == U'\n') {
    c = right ? c + 1 : c - 1;
  }
  return c;
}

template <kind::InputModeKind M>
std::size_t next_boundary(const InputBaseState<M>& self, std::size_t offset) {
  // One byte further, then clipped to the right, is one whole character: from 5, with a three-byte
  // character there, 6 lies inside it and becomes 8. SIZE_MAX is passed on unchanged, since adding
  // one would wrap to 0.
  const std::size_t b = cursor_boundary(self, offset == SIZE_MAX ? offset : offset + 1, rope::Bias::Right);
  const std::size_t line = self.text.offset_to_point(b).row;
  if (movement::is_line_hidden(self.display_map, line)) {
    for (const auto& fold : self.display_map.fold_map().folded()) {
      if (fold.start < line && fold.end >= line) return self.text.line_start(fold.end);
    }
  }
  return b;
}

template <kind::InputModeKind M>
std::size_t previous_boundary(const InputBaseState<M>& self, std::size_t offset) {
  // The mirror of next_boundary: one byte back, clipped to the left, with 0 staying 0 instead of
  // wrapping around.
  const std::size_t b = cursor_boundary(self, offset == 0 ? 0 : offset - 1, rope::Bias::Left);
  const std::size_t line = self.text.offset_to_point(b).row;
  if (movement::is_line_hidden(self.display_map, line)) {
    for (const auto& fold : self.display_map.fold_map().folded()) {
      if (fold.start < line && fold.end >= line) return self.text.line_end(fold.start);
    }
  }
  return b;
}

template <kind::InputModeKind M>
std::size_t next_end_of_word_at(const InputBaseState<M>& self, std::size_t offset) {
  if (self.masked) return self.text.len();
  const std::size_t stop = movement::next_word_end(self.text, offset);
  if (self.inline_tokens) {
    // The stop leaves the token in the direction of travel. The commands clip it again with Left
    // bias, which would pull a stop inside the token back to its start, and a caret standing there
    // would not get past it.
    if (const inline_tokens::InlineTokenSpan* token = self.inline_tokens->containing(stop)) return token->range.end;
  }
  return stop;
}

template <kind::InputModeKind M>
std::size_t previous_start_of_word_at(const InputBaseState<M>& self, std::size_t offset) {
  if (self.masked) return 0;
  const std::size_t stop = movement::previous_word_start(self.text, offset);
  if (self.inline_tokens) {
    // Going left, the way out of a token is its start.
    if (const inline_tokens::InlineTokenSpan* token = self.inline_tokens->containing(stop)) return token->range.start;
  }
  return stop;
}

namespace detail {

template <kind::InputModeKind M>
std::optional<ByteRange> wrap_row_at(const InputBaseState<M>& self, std::size_t offset, bool affinity) {
  const auto& wrapper = self.display_map.wrapper();
  // Rows wrapped for another text would cut this one at the wrong places.
  if (!wrapper.initialized() || !(wrapper.text() == self.text)) return std::nullopt;
  const auto point = wrapper.offset_to_display_point_with_affinity(offset, affinity);
  // The column is the byte distance from the start of the wrap row, so offset 25 at column 5 gives
  // a row start of 20. The min keeps the unsigned subtraction from going below 0.
  const std::size_t start = offset - std::min(offset, point.column);
  // SIZE_MAX as the column asks for the end of the row, whatever its length.
  const std::size_t end = wrapper.display_point_to_offset({point.row, point.row_in_line, SIZE_MAX});
  return ByteRange{start, std::max(start, end)};
}

}  // namespace detail

template <kind::InputModeKind M>
std::size_t start_of_line_at(const InputBaseState<M>& self, std::size_t offset, bool affinity) {
  offset = self.text.clip_offset(offset, rope::Bias::Left);
  const std::size_t line_start = self.text.line_start(self.text.offset_to_point(offset).row);
  if (!self.soft_wrap) return line_start;
  const std::optional<ByteRange> row = detail::wrap_row_at(self, offset, affinity);
  // For a line that starts at 100 and wraps at 140, a caret at 150 goes to 140, and from 140 on
  // the lower row to 100. The buffer line also serves when the wrap rows do not match the text.
  if (!row || row->start == offset) return line_start;
  return row->start;
}

template <kind::InputModeKind M>
std::size_t end_of_line_at(const InputBaseState<M>& self, std::size_t offset, bool affinity) {
  offset = self.text.clip_offset(offset, rope::Bias::Left);
  const std::size_t line_end = self.text.line_end(self.text.offset_to_point(offset).row);
  if (!self.soft_wrap) return line_end;
  const std::optional<ByteRange> row = detail::wrap_row_at(self, offset, affinity);
  // For a line from 100 to 200 that wraps at 140, a caret at 120 goes to 140. From there it
  // reaches 200 only if the affinity says it is on the upper row, whose end it already has.
  if (!row || row->end == offset) return line_end;
  return row->end;
}

template <kind::InputModeKind M>
std::optional<cursor::PreferredColumn> preferred_column_at(const InputBaseState<M>& self, std::size_t offset,
                                                           bool affinity) {
  if (!self.last_layout) return std::nullopt;
  const rope::Point point = self.text.offset_to_point(offset);
  const auto* line = self.last_layout->current_line(point.row, self.text, self.text_version);
  if (line == nullptr) return std::nullopt;
  const std::optional<ui::Point> position = line->position_for_index(point.column, *self.last_layout, affinity);
  if (!position) return std::nullopt;
  // Keeps both measures: vertical_target aims by x where the target line is laid out and falls
  // back to the byte column where it is not.
  return cursor::PreferredColumn{position->x, point.column};
}

template <kind::InputModeKind M>
void update_preferred_column(InputBaseState<M>& self) {
  self.selections.active_mut().preferred_column = preferred_column_at(self, caret_position(self), self.cursor_affinity);
}

template <kind::InputModeKind M>
AffineOffset vertical_target(const InputBaseState<M>& self, std::size_t head,
                             std::optional<cursor::PreferredColumn> preferred, bool affinity, std::ptrdiff_t delta) {
  if (!self.last_layout) return {head, affinity};
  const auto& map = self.display_map;
  const auto& wrapper = map.wrapper();
  const layout::LastLayout& layout = *self.last_layout;

  const auto row = static_cast<std::ptrdiff_t>(movement::display_row_of_offset(map, head, affinity));
  // A row count of 0 is treated as 1, so the subtraction cannot wrap and the clamp below has a
  // valid range.
  const auto last = static_cast<std::ptrdiff_t>(std::max<std::size_t>(movement::display_row_count(map), 1) - 1);
  // Rows are signed here so that a motion past the top can go negative before it is clamped: row 2
  // with delta -5 gives -3, then row 0.
  const std::size_t target_row =
      movement::wrap_row_of(map, static_cast<std::size_t>(std::clamp(row + delta, std::ptrdiff_t{0}, last)));
  const std::size_t row_start = wrapper.display_point_to_offset({target_row, 0, 0});

  std::optional<float> x;
  if (preferred) {
    x = preferred->x;
  } else if (const auto own = preferred_column_at(self, head, affinity)) {
    x = own->x;
  }
  // Without a preferred column, and with the head's own line not laid out, there is no x to aim
  // at, so the caret goes to the start of the target row.
  if (!x) return {row_start, false};

  const std::size_t line = self.text.offset_to_point(row_start).row;
  const std::size_t line_start = self.text.line_start(line);
  if (const auto* laid_out = layout.current_line(line, self.text, self.text_version)) {
    // The middle of the target row, so that rounding never picks the row above.
    const std::size_t row_in_line = target_row - std::min(target_row, wrapper.rows_before_line(line));
    // With a line height of 20, row 2 of its line gives y = 50, halfway between 40 and 60.
    const float y = layout.line_height * (static_cast<float>(row_in_line) + 0.5f);
    if (const auto closest = laid_out->closest_index_for_position(ui::Point{*x, y}, layout)) {
      // The layout answers with an index inside the line, so the line's start is added. A hit at
      // the end of a wrapped row keeps upper-row affinity; otherwise the caret would show at the
      // start of the next row.
      return {line_start + closest->index, closest->at_row_end};
    }
    return {row_start, false};
  }
  // The target line has no current layout, so the byte column stands in for x, cut to the line's
  // length: column 12 in a line of 5 bytes gives 5.
  const std::size_t column = preferred ? preferred->column : self.text.offset_to_point(head).column;
  return {line_start + std::min(column, self.text.line_len(line)), false};
}

template <kind::InputModeKind M>
void move_vertical(InputBaseState<M>& self, std::ptrdiff_t delta, bool collapse, ui::Context<InputBaseState<M>>& cx) {
  pause_blink_cursor(self, cx);
  self.history.break_transaction_coalescing();

  // Taken before the selections change, because the loop compares starting points with the old
  // caret.
  const std::size_t caret = caret_position(self);
  const std::vector<cursor::Selection>& all = self.selections.all();
  std::vector<cursor::Selection> mapped;
  mapped.reserve(all.size());
  bool active_affinity = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const cursor::Selection& s = all[i];
    std::size_t from = 0;
    bool affinity = false;
    std::optional<cursor::PreferredColumn> column;
    if (!s.is_collapsed() && collapse) {
      // Going down, the end is found by stepping one byte back and then forward, which applies the
      // token, CR LF and fold rules to it. A non-empty selection has an end above 0, so the
      // subtraction cannot wrap.
      from = delta >= 0 ? next_boundary(self, s.end - 1) : s.start;
      // The stored affinity describes the caret's own offset and says nothing about another end of
      // the selection.
      affinity = delta >= 0 && from == caret && self.cursor_affinity;
      column = preferred_column_at(self, from, affinity);
    } else {
      from = s.head();
      affinity = i == 0 && self.cursor_affinity;
      // A column remembered from an earlier step wins over the present position. A caret aimed at
      // x 80 that stopped at x 30 on a short line returns to 80 on the next long one.
      column = s.preferred_column ? s.preferred_column : preferred_column_at(self, from, affinity);
    }
    const AffineOffset target = vertical_target(self, from, column, affinity, delta);
    const std::size_t at = cursor_boundary(self, target.offset, rope::Bias::Left);
    mapped.push_back(cursor::Selection{column, s.id, at, at, false});
    if (i == 0) active_affinity = target.affinity;
  }
  self.selections.replace_all(std::move(mapped));
  // Carets from different rows can be clamped to one row and meet at the same offset; merging
  // leaves one of them.
  self.selections.merge_overlapping();
  // Written only after the loop, which still reads the old affinity for the first selection.
  self.cursor_affinity = active_affinity;

  scroll_to_with_padding(self, caret_position(self),
                         delta >= 0 ? ScrollDirection::TowardEnd : ScrollDirection::TowardStart, true, cx);
  pause_blink_cursor(self, cx);
  M::hide_context_menu(self.extras, cx);
  cx.notify();
  M::clear_inline_completion(self, cx);
  cx.notify();
}

template <kind::InputModeKind M>
void move_to_with_affinity(InputBaseState<M>& self, std::size_t offset, bool affinity,
                           ui::Context<InputBaseState<M>>& cx) {
  place_caret_with_affinity(self, offset, affinity, cx);
  // Scrolls to the stored head and not to the offset passed in, since cursor_boundary may have
  // moved it.
  scroll_to_with_padding(self, self.selections.active().head(), ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void place_caret_with_affinity(InputBaseState<M>& self, std::size_t offset, bool affinity,
                               ui::Context<InputBaseState<M>>& cx) {
  self.history.break_transaction_coalescing();
  // Drops the other selections but keeps the active one with its id; only its range is rewritten
  // below.
  self.selections.replace_all({self.selections.active()});
  const std::size_t at = cursor_boundary(self, offset, rope::Bias::Left);
  self.cursor_affinity = affinity;
  cursor::Selection& active = self.selections.active_mut();
  active.start = active.end = at;
  active.reversed = false;

  pause_blink_cursor(self, cx);
  // Measures from the stored caret and cursor_affinity, so both have to be set before this call.
  update_preferred_column(self);
  if constexpr (M::EDITOR) {
    M::hide_context_menu(self.extras, cx);
    cx.notify();
    M::clear_inline_completion(self, cx);
  }
  cx.notify();
}

// The templates are defined in this file, so callers elsewhere can link only to the modes
// instantiated here.
KELDO_INSTANTIATE_FOR_INPUT_MODES(caret_position)
KELDO_INSTANTIATE_FOR_INPUT_MODES(cursor_boundary)
KELDO_INSTANTIATE_FOR_INPUT_MODES(next_boundary)
KELDO_INSTANTIATE_FOR_INPUT_MODES(previous_boundary)
KELDO_INSTANTIATE_FOR_INPUT_MODES(next_end_of_word_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(previous_start_of_word_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::wrap_row_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(start_of_line_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(end_of_line_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(preferred_column_at)
KELDO_INSTANTIATE_FOR_INPUT_MODES(update_preferred_column)
KELDO_INSTANTIATE_FOR_INPUT_MODES(vertical_target)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_vertical)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_to_with_affinity)
KELDO_INSTANTIATE_FOR_INPUT_MODES(place_caret_with_affinity)

// ---- the state's selection changes that place a caret where motion would

template <kind::InputModeKind M>
void InputBaseState<M>::set_selected_range(ByteRange range, Cx& cx) {
  auto [s, e] = normalize_token_range(range.start, range.end);
  // An end before the start collapses the range: 9 and 4 become a caret at 9.
  if (e < s) e = s;
  // Read before clipping, because it decides which way the end is clipped. With a three-byte
  // character at 5 to 8, the range 6 to 7 grows to 5 to 8, while the empty range at 6 stays empty
  // at 5.
  const bool widened = s != e;
  s = rope_ext::clip_offset(text, s, rope::Bias::Left);
  e = rope_ext::clip_offset(text, e, widened ? rope::Bias::Right : rope::Bias::Left);
  move_to_with_affinity(*this, s, false, cx);
  selections.active_mut().reversed = false;
  // Cleared before the extension below, which would otherwise widen the range to cover the old
  // anchor.
  anchor_selection.reset();
  select_to_with_affinity(e, false, cx);
}

template <kind::InputModeKind M>
void InputBaseState<M>::select_to_with_affinity(std::size_t offset, bool affinity, Cx& cx) {
  M::clear_inline_completion(*this, cx);
  cursor_affinity = affinity;
  const std::size_t head = cursor_boundary(*this, offset, rope::Bias::Left);

  cursor::Selection& active = selections.active_mut();
  (active.reversed ? active.start : active.end) = head;
  // The head has crossed the tail, so the ends swap roles: 10 to 20 with its head moved to 5
  // becomes 5 to 10, reversed.
  if (active.end < active.start) {
    std::swap(active.start, active.end);
    active.reversed = !active.reversed;
  }
  // The anchor range stays covered wherever the head goes. With an anchor of 10 to 15 and the head
  // at 5, the swap leaves 5 to 10 and this step makes it 5 to 15.
  if (anchor_selection) {
    active.start = std::min(active.start, anchor_selection->start);
    active.end = std::max(active.end, anchor_selection->end);
  }
  // The second pass starts from the first one's result, so a range that normalizing changed is
  // normalized again.
  for (int pass = 0; pass < 2; ++pass) {
    auto [s, e] = normalize_token_range(active.start, active.end);
    active.start = s;
    active.end = e;
  }
  if (active.is_collapsed()) update_preferred_column(*this);
  cx.notify();
}

template <kind::InputModeKind M>
void InputBaseState<M>::add_cursor_at(std::size_t offset, Cx& cx) {
  for (const cursor::Selection& s : selections.all()) {
    // The range is half-open: for a selection of 10 to 20 an offset of 19 is refused and 20 gets a
    // caret. A collapsed selection contains nothing by that test, so it is compared directly.
    if ((s.start <= offset && offset < s.end) || (s.is_collapsed() && s.start == offset)) return;
  }
  history.break_transaction_coalescing();
  std::vector<cursor::Selection> list = selections.all();
  // The offset is stored as given, without cursor_boundary, so the caller has to pass a place
  // where a caret may stand.
  list.push_back(
      cursor::Selection{preferred_column_at(*this, offset, false), selections.take_next_id(), offset, offset, false});
  selections.replace_all(std::move(list));
  cx.notify();
}

// Instantiates these three members for one mode, not the whole class; a member template's
// definition added here needs its own line.
#define KELDO_INSTANTIATE_SELECTING(M)                                                                          \
  template void InputBaseState<M>::set_selected_range(ByteRange, ui::Context<InputBaseState<M>>&);              \
  template void InputBaseState<M>::select_to_with_affinity(std::size_t, bool, ui::Context<InputBaseState<M>>&); \
  template void InputBaseState<M>::add_cursor_at(std::size_t, ui::Context<InputBaseState<M>>&);
KELDO_FOR_INPUT_MODES(KELDO_INSTANTIATE_SELECTING)

}  // namespace base::input::state
