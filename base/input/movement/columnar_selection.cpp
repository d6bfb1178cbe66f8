/*
 * Builds a new list of selections lined up by column, from the heads of the present selections or
 * from two corners, and puts it into the state with one replace_all. Carets above or below aim at
 * a drawn x position through vertical_target, while the box counts byte columns inside wrap rows.
 * Both break history coalescing before they change the list and notify at the end.
 */
#include "base/input/movement/columnar_selection.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "base/input/movement/movement.h"
#include "base/input/movement/movement_rows.h"
#include "base/input/state/blink_cursor_input.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void add_cursor_vertical(InputBaseState<M>& self, std::ptrdiff_t delta, ui::Context<InputBaseState<M>>& cx) {
  pause_blink_cursor(self, cx);
  self.history.break_transaction_coalescing();

  struct Origin {
    std::optional<cursor::PreferredColumn> column;
    std::size_t head = 0;
    bool affinity = false;
  };
  std::vector<Origin> origins;
  // Holds the present heads and grows with each new caret. Two origins that reach the same offset
  // therefore give one caret.
  std::set<std::size_t> occupied;
  for (std::size_t i = 0; i < self.selections.size(); ++i) {
    const cursor::Selection& s = self.selections.all()[i];
    // The state has one cursor_affinity, which belongs to the selection at index 0; the others
    // count as standing on the lower row.
    origins.push_back(Origin{s.preferred_column, s.head(), i == 0 && self.cursor_affinity});
    occupied.insert(s.head());
  }

  std::vector<cursor::Selection> list = self.selections.all();
  std::optional<std::size_t> last_added;
  for (const Origin& origin : origins) {
    const std::optional<cursor::PreferredColumn> column =
        origin.column ? origin.column : preferred_column_at(self, origin.head, false);
    // Clipped like every caret: a layout older than the text may point past its end.
    const std::size_t target = cursor_boundary(
        self, vertical_target(self, origin.head, column, origin.affinity, delta).offset, rope::Bias::Left);
    // With heads at 10 and 14 that both reach 20, the first adds a caret at 20 and the second
    // finds it taken.
    if (target == origin.head || !occupied.insert(target).second) continue;
    // Stores the column aimed at, not the one reached, so a short row does not bend the column for
    // the next step.
    list.push_back(cursor::Selection{column, self.selections.take_next_id(), target, target, false});
    last_added = target;
  }
  self.selections.replace_all(std::move(list));
  if (last_added) scroll_to_with_padding(self, *last_added, ScrollDirection::Either, false, cx);
  cx.notify();
}

template <kind::InputModeKind M>
void build_columnar_selection(InputBaseState<M>& self, std::size_t anchor, std::size_t anchor_extra, std::size_t head,
                              std::size_t head_extra, ui::Context<InputBaseState<M>>& cx) {
  self.history.break_transaction_coalescing();
  const auto& map = self.display_map;
  const auto& wrapper = map.wrapper();
  const auto anchor_point = wrapper.offset_to_display_point_with_affinity(anchor, false);
  const auto head_point = wrapper.offset_to_display_point_with_affinity(head, false);
  const std::size_t anchor_row = movement::display_row_of(map, anchor_point.row);
  const std::size_t head_row = movement::display_row_of(map, head_point.row);
  // Anchor column 4 with 6 extra and head column 3 with none give left 3 and right 10.
  const std::size_t left = std::min(anchor_point.column + anchor_extra, head_point.column + head_extra);
  const std::size_t right = std::max(anchor_point.column + anchor_extra, head_point.column + head_extra);

  std::vector<cursor::Selection> box;
  for (std::size_t row = std::min(anchor_row, head_row); row <= std::max(anchor_row, head_row); ++row) {
    // The loop counts display rows, but offsets are looked up by wrap row.
    const std::size_t wrap_row = movement::wrap_row_of(map, row);
    const std::size_t start =
        self.text.clip_offset(wrapper.display_point_to_offset({wrap_row, 0, left}), rope::Bias::Left);
    const std::size_t end =
        self.text.clip_offset(wrapper.display_point_to_offset({wrap_row, 0, right}), rope::Bias::Left);
    // With no preferred column stored, a later vertical motion measures one from the head.
    box.push_back(cursor::Selection{std::nullopt, self.selections.take_next_id(), start, std::max(start, end), false});
  }
  self.selections.replace_all(std::move(box));
  cx.notify();
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(add_cursor_vertical)
KELDO_INSTANTIATE_FOR_INPUT_MODES(build_columnar_selection)

}  // namespace base::input::state
