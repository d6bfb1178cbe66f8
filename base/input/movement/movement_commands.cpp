/*
 * Expresses most horizontal, word and line commands as a small step that gives one selection a
 * target offset and affinity. collapse_selections and extend_selections run the step over the
 * whole list, put the targets on valid boundaries, merge what overlaps, then set the affinity,
 * scroll and notify. The first leaves carets; the second keeps each tail and moves the head. Plain
 * vertical motion goes to move_vertical instead, and page commands follow their motion with a
 * scroll by the same number of rows.
 */
#include "base/input/movement/movement_commands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/input/movement/movement_rows.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/state/actions.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

namespace detail {

// The affinity the caret gets from a motion: true keeps a caret at a soft-wrap boundary on the upper row.
using Motion = AffineOffset;

// The state keeps one affinity, for the selection at index 0; the rest are read as being on the
// lower row of a wrap boundary.
template <kind::InputModeKind M>
bool input_affinity(const InputBaseState<M>& self, std::size_t index) {
  return index == 0 && self.cursor_affinity;
}

// Maps every selection to a caret at the target `step(selection, input affinity)` gives it.
template <kind::InputModeKind M, class Step>
void collapse_selections(InputBaseState<M>& self, Step step, ScrollDirection direction, bool with_margin,
                         ui::Context<InputBaseState<M>>& cx) {
  self.history.break_transaction_coalescing();
  // Refers to the live list, so the results are gathered in a second one and the state is written
  // only after the loop. Each step thus sees the selections and affinity from before the command.
  const std::vector<cursor::Selection>& all = self.selections.all();
  std::vector<cursor::Selection> mapped;
  mapped.reserve(all.size());
  bool active_affinity = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Motion motion = step(all[i], input_affinity(self, i));
    // A step may return any offset; the Left bias puts one that falls inside a character, a token
    // or a CR LF pair at its start.
    const std::size_t at = cursor_boundary(self, motion.offset, rope::Bias::Left);
    // The preferred column is measured anew at the target, so the next vertical motion aims from
    // where this one ended. The id is carried over to the moved caret.
    mapped.push_back(
        cursor::Selection{preferred_column_at(self, motion.offset, motion.affinity), all[i].id, at, at, false});
    if (i == 0) active_affinity = motion.affinity;
  }
  self.selections.replace_all(std::move(mapped));
  // Several selections can end at one place, such as two carets on the same line after a move to
  // its start.
  self.selections.merge_overlapping();
  self.cursor_affinity = active_affinity;
  // Runs after the selections are replaced, since caret_position reads the new head from them when
  // no text is being composed.
  scroll_to_with_padding(self, caret_position(self), direction, with_margin, cx);
  pause_blink_cursor(self, cx);
  M::hide_context_menu(self.extras, cx);
  M::clear_inline_completion(self, cx);
  cx.notify();
}

// Moves every selection's head to the target `step(selection, input affinity)` gives it, keeping its tail. With
// `keep_column` the selection keeps aiming at the horizontal position it had (vertical extension).
template <kind::InputModeKind M, class Step>
void extend_selections(InputBaseState<M>& self, Step step, bool keep_column, ui::Context<InputBaseState<M>>& cx) {
  self.history.break_transaction_coalescing();
  pause_blink_cursor(self, cx);
  M::clear_inline_completion(self, cx);
  // As in collapse_selections, this is the live list, left unchanged until all heads have been
  // computed.
  const std::vector<cursor::Selection>& all = self.selections.all();
  std::vector<cursor::Selection> mapped;
  mapped.reserve(all.size());
  bool active_affinity = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const cursor::Selection& s = all[i];
    const bool affinity = input_affinity(self, i);
    const Motion motion = step(s, affinity);
    if (i == 0) active_affinity = motion.affinity;
    const std::size_t head = cursor_boundary(self, motion.offset, rope::Bias::Left);
    const std::size_t tail = s.tail();
    // The pair is put in order first, because the head may now lie on either side of the tail. The
    // ends that come back can differ from head and tail, so the code below uses start and end.
    const auto [start, end] = self.normalize_token_range(std::min(tail, head), std::max(tail, head));
    // With the tail at 10, a head that goes from 20 to 7 gives 7 to 10, reversed. When the head
    // lands exactly on the tail neither side wins, and the earlier direction is kept.
    const bool reversed = head < tail ? true : head > tail ? false : s.reversed;
    std::optional<cursor::PreferredColumn> column;
    if (keep_column) {
      // Measured at the old head when nothing is remembered, so the first vertical extension
      // already fixes the x that later ones return to.
      column = s.preferred_column ? s.preferred_column : preferred_column_at(self, s.head(), affinity);
    } else {
      // A horizontal extension forgets the old column and takes the one at the new head, which is
      // the start when reversed and the end otherwise.
      column = preferred_column_at(self, reversed ? start : end, motion.affinity);
    }
    mapped.push_back(cursor::Selection{column, s.id, start, end, reversed});
  }
  self.selections.replace_all(std::move(mapped));
  self.selections.merge_overlapping();
  self.cursor_affinity = active_affinity;
  scroll_to_with_padding(self, caret_position(self), ScrollDirection::Either, false, cx);
  cx.notify();
}

// Whether a single caret stands at `edge`, so that a horizontal move has nowhere to go in this input.
template <kind::InputModeKind M>
bool lone_caret_at(const InputBaseState<M>& self, std::size_t edge) {
  // With several carets, or with a range, the answer is no even at the edge: there is still
  // something to collapse or move.
  if (self.selections.size() != 1 || !self.selections.active().is_collapsed()) return false;
  // While text is being composed, the caret is drawn at the end of that text, so that offset is
  // compared with the edge.
  const std::size_t caret = self.marked_range ? self.marked_range->end : self.selections.active().start;
  return caret == edge;
}

// The head one display row up or down; from the first or last row, to the start or end of the text.
template <kind::InputModeKind M>
Motion vertical_extension(const InputBaseState<M>& self, const cursor::Selection& s, bool affinity,
                          std::ptrdiff_t delta) {
  const std::size_t head = s.head();
  Motion target = vertical_target(self, head, s.preferred_column, affinity, delta);
  // An unchanged row means the motion was clamped at the first or last row. From row 0, one row up
  // gives row 0 again, and the head goes to offset 0. From row 3, ten rows up still reaches a
  // different row and stops there. Without a layout vertical_target returns the head itself, which
  // would look like such an edge, so the layout is checked first.
  if (self.last_layout && movement::display_row_of_offset(self.display_map, head, affinity) ==
                              movement::display_row_of_offset(self.display_map, target.offset, target.affinity)) {
    target = Motion{delta < 0 ? 0 : self.text.len(), false};
  }
  return target;
}

// Whole lines in the viewport; none before the first paint.
template <kind::InputModeKind M>
std::optional<std::ptrdiff_t> page_rows(const InputBaseState<M>& self) {
  // Written as a negated comparison so that a NaN line height is refused together with zero and
  // negative ones, before the division.
  if (!self.last_layout || !(self.last_layout->line_height > 0)) return std::nullopt;
  // A line cut off at the bottom does not count: a height of 410 with a line height of 20 gives 20
  // rows.
  return static_cast<std::ptrdiff_t>(std::floor(self.input_bounds.size.height / self.last_layout->line_height));
}

// Each head `rows` display rows up (negative) or down, keeping its tail.
template <kind::InputModeKind M>
void select_rows(InputBaseState<M>& self, std::ptrdiff_t rows, ui::Context<InputBaseState<M>>& cx) {
  // The remembered column is kept, so a selection extended across a short line widens again on the
  // next long one.
  extend_selections(
      self, [&](const cursor::Selection& s, bool affinity) { return vertical_extension(self, s, affinity, rows); },
      true, cx);
}

// A page motion takes the view along by the same rows, so the caret keeps its place on the screen.
template <kind::InputModeKind M>
void move_page(InputBaseState<M>& self, std::ptrdiff_t rows, ui::Context<InputBaseState<M>>& cx) {
  // Collapse is off, so a non-empty selection moves from its head and not from its start or end.
  // The caret moves before the view is shifted.
  move_vertical(self, rows, false, cx);
  scroll_page_with_caret(self, rows, cx);
}

// Pairs the two steps in the same order as move_page: first the heads, then the view.
template <kind::InputModeKind M>
void select_page(InputBaseState<M>& self, std::ptrdiff_t rows, ui::Context<InputBaseState<M>>& cx) {
  select_rows(self, rows, cx);
  scroll_page_with_caret(self, rows, cx);
}

}  // namespace detail

template <kind::InputModeKind M>
void move_left(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // A lone caret at the start cannot move, so the action is passed on for another handler to use.
  // The early return also leaves the history and the preferred column untouched.
  if (detail::lone_caret_at(self, 0)) {
    cx.propagate();
    return;
  }
  detail::collapse_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // A range collapses to its start without a further step: from 4 to 9 the caret goes to 4,
        // whichever end was the head.
        return detail::Motion{s.is_collapsed() ? previous_boundary(self, s.start) : s.start, false};
      },
      ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void move_right(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The same hand-over at the other edge, where the text's length is the last caret position.
  if (detail::lone_caret_at(self, self.text.len())) {
    cx.propagate();
    return;
  }
  detail::collapse_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // The range 4 to 9 leaves the caret at 9; only a collapsed selection takes a step.
        return detail::Motion{s.is_collapsed() ? next_boundary(self, s.start) : s.end, false};
      },
      ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void select_left(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // Steps from the head even when there is a range, which is how repeated use grows or
        // shrinks it. At offset 0 previous_boundary returns 0, so nothing more is selected.
        return detail::Motion{previous_boundary(self, s.head()), false};
      },
      false, cx);
}

template <kind::InputModeKind M>
void select_right(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // Steps right from the head; for a reversed range this is its start, so the range shrinks
        // until the head passes the tail.
        return detail::Motion{next_boundary(self, s.head()), false};
      },
      false, cx);
}

template <kind::InputModeKind M>
void move_to_previous_word(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::collapse_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // Searches from the head, unlike move_left: with 4 to 9 and the head at 9, the word start
        // before 9 is the target and the range itself does not count.
        return detail::Motion{previous_start_of_word_at(self, s.head()), false};
      },
      ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void move_to_next_word(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::collapse_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // For a reversed range the head is the left end, so the search for a word end begins there
        // and can stop inside the old range.
        return detail::Motion{next_end_of_word_at(self, s.head()), false};
      },
      ScrollDirection::Either, false, cx);
}

template <kind::InputModeKind M>
void select_to_previous_word_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // A head that goes back past its tail turns the selection around in extend_selections, so
        // no direction is handled here.
        return detail::Motion{previous_start_of_word_at(self, s.head()), false};
      },
      false, cx);
}

template <kind::InputModeKind M>
void select_to_next_word_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [&](const cursor::Selection& s, bool) {
        // Uses the same stop as move_to_next_word, so selecting and moving by words agree on where
        // a word ends.
        return detail::Motion{next_end_of_word_at(self, s.head()), false};
      },
      false, cx);
}

namespace detail {

template <kind::InputModeKind M>
Motion line_start_motion(const InputBaseState<M>& self, const cursor::Selection& s, bool affinity) {
  // Editor modes go by display row and need the affinity to tell which row a caret at a wrap
  // boundary is on. Other modes have the start of the whole text as their line start.
  if constexpr (M::EDITOR) return Motion{start_of_line_at(self, s.head(), affinity), false};
  return Motion{0, false};
}

// The caret at a line's end stays on the row it ends.
template <kind::InputModeKind M>
Motion line_end_motion(const InputBaseState<M>& self, const cursor::Selection& s, bool affinity) {
  // The end of a wrapped row has the same offset as the start of the next one; true keeps the
  // caret on the upper row. It also lets a second use, which reads this affinity back, go on to
  // the end of the buffer line.
  if constexpr (M::EDITOR) return Motion{end_of_line_at(self, s.head(), affinity), true};
  return Motion{self.text.len(), true};
}

}  // namespace detail

template <kind::InputModeKind M>
void move_home(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // Each caret finds its own line, and those that shared one are merged. The scroll leaves the
  // margin and looks toward the start.
  detail::collapse_selections(
      self, [&](const cursor::Selection& s, bool affinity) { return detail::line_start_motion(self, s, affinity); },
      ScrollDirection::TowardStart, true, cx);
}

template <kind::InputModeKind M>
void move_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The affinity returned for the first selection is stored before the scroll, so a wrapped row's
  // end is known as such.
  detail::collapse_selections(
      self, [&](const cursor::Selection& s, bool affinity) { return detail::line_end_motion(self, s, affinity); },
      ScrollDirection::TowardEnd, true, cx);
}

template <kind::InputModeKind M>
void select_to_start_of_line(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // Shares its target with move_home, so a second use extends from the start of the display row to
  // the start of the buffer line.
  detail::extend_selections(
      self, [&](const cursor::Selection& s, bool affinity) { return detail::line_start_motion(self, s, affinity); },
      false, cx);
}

template <kind::InputModeKind M>
void select_to_end_of_line(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The motion's true affinity also goes into the preferred column, which is then measured at the
  // right end of the upper row.
  detail::extend_selections(
      self, [&](const cursor::Selection& s, bool affinity) { return detail::line_end_motion(self, s, affinity); },
      false, cx);
}

template <kind::InputModeKind M>
void move_to_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // Replaces all selections by one caret, so there is nothing to map or merge.
  move_to_with_affinity(self, 0, false, cx);
}

template <kind::InputModeKind M>
void move_to_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The length is a valid caret position, after the last character.
  move_to_with_affinity(self, self.text.len(), false, cx);
}

template <kind::InputModeKind M>
void select_to_start(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [](const cursor::Selection&, bool) {
        // All heads go to 0 and the tails stay: 5 to 8 and 12 to 15, both forward, become 0 to 5
        // and 0 to 12, which overlap and are merged.
        return detail::Motion{0, false};
      },
      false, cx);
}

template <kind::InputModeKind M>
void select_to_end(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::extend_selections(
      self,
      [&](const cursor::Selection&, bool) {
        // Going the other way, the ranges overlap at the end of the text and are merged there.
        return detail::Motion{self.text.len(), false};
      },
      false, cx);
}

template <kind::InputModeKind M>
void move_up(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
    // The context menu gets the action first. When it takes it, the return keeps the caret still,
    // so one key press does not move both.
    if (M::handle_action_for_context_menu(self, *ui::make_action(MoveUp{}), window, cx)) return;
  }
  // Collapse is on: a range goes up from its start, where move_page_up would go from its head.
  move_vertical(self, -1, true, cx);
}

template <kind::InputModeKind M>
void move_down(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
    if (M::handle_action_for_context_menu(self, *ui::make_action(MoveDown{}), window, cx)) return;
  }
  // Goes down from the end of a range, whichever end the head was.
  move_vertical(self, 1, true, cx);
}

template <kind::InputModeKind M>
void select_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // From the first row this reaches offset 0 and does not stay put, through vertical_extension.
  detail::select_rows(self, -1, cx);
}

template <kind::InputModeKind M>
void select_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::select_rows(self, 1, cx);
}

template <kind::InputModeKind M>
void move_page_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // Does nothing before the first layout, when the height of a row is not known.
  if (const std::optional<std::ptrdiff_t> rows = detail::page_rows(self)) detail::move_page(self, -*rows, cx);
}

template <kind::InputModeKind M>
void move_page_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  if (const std::optional<std::ptrdiff_t> rows = detail::page_rows(self)) detail::move_page(self, *rows, cx);
}

template <kind::InputModeKind M>
void select_page_up(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The rows are negated for the way up; the tail stays, and the view follows by the same count.
  if (const std::optional<std::ptrdiff_t> rows = detail::page_rows(self)) detail::select_page(self, -*rows, cx);
}

template <kind::InputModeKind M>
void select_page_down(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  if (const std::optional<std::ptrdiff_t> rows = detail::page_rows(self)) detail::select_page(self, *rows, cx);
}

template <kind::InputModeKind M>
void add_cursor_above(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  // The new carets join the present ones, while move_up replaces them.
  add_cursor_vertical(self, -1, cx);
}

template <kind::InputModeKind M>
void add_cursor_below(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  add_cursor_vertical(self, 1, cx);
}

template <kind::InputModeKind M>
void select_all(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  self.history.break_transaction_coalescing();
  // Leaves only the active selection, whose range is then rewritten in place so that its id stays.
  // There is no scroll, so the view remains where it was.
  self.selections.replace_all({self.selections.active()});
  const auto [start, end] = self.normalize_token_range(0, self.text.len());
  cursor::Selection& active = self.selections.active_mut();
  active.start = start;
  active.end = end;
  cx.notify();
}

// A new command needs a line in this list, or callers in other source files fail at link time.
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_left)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_right)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_left)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_right)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_to_previous_word)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_to_next_word)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_previous_word_start)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_next_word_end)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_home)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_end)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_start_of_line)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_end_of_line)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_to_start)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_to_end)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_start)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_to_end)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_down)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_down)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_page_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(move_page_down)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_page_up)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_page_down)
KELDO_INSTANTIATE_FOR_INPUT_MODES(add_cursor_above)
KELDO_INSTANTIATE_FOR_INPUT_MODES(add_cursor_below)
KELDO_INSTANTIATE_FOR_INPUT_MODES(select_all)

}  // namespace base::input::state
