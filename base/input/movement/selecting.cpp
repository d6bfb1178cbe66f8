// The state's selection changes that place a caret where motion would: a range selected from code, a head moved
// with its affinity, a caret added. They are members of the state, defined here beside the motion primitives they
// use.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/input/model/rope_ext.h"
#include "base/input/movement/movement.h"
#include "base/input/state/instantiate_modes.h"
#include "base/input/state/state.h"

namespace base::input::state {

// Works as a caret placed at the start followed by a head move to the end, so the head lands on
// the end; an inverted range collapses to its start.
template <kind::InputModeKind M>
void InputBaseState<M>::set_selected_range(ByteRange range, Cx& cx) {
  auto [s, e] = normalize_token_range(range.start, range.end);
  if (e < s) e = s;
  const bool widened = s != e;
  // A non-empty range clips outward, an empty one only left so it stays a caret: with a two-byte
  // character at 4, 4..5 becomes 4..6 but 5..5 becomes 4..4.
  s = rope_ext::clip_offset(text, s, rope::Bias::Left);
  e = rope_ext::clip_offset(text, e, widened ? rope::Bias::Right : rope::Bias::Left);
  move_to_with_affinity(*this, s, false, cx);
  selections.active_mut().reversed = false;
  // A leftover anchor would be merged into the new range by the call below.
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
  // The head crossed the fixed end: 5..9 with its head moved to 2 becomes 2..5 reversed, still
  // anchored at 5.
  if (active.end < active.start) {
    std::swap(active.start, active.end);
    active.reversed = !active.reversed;
  }
  // The anchor range stays covered wherever the head goes: anchor 4..8 with the head at 6 remains
  // 4..8.
  if (anchor_selection) {
    active.start = std::min(active.start, anchor_selection->start);
    active.end = std::max(active.end, anchor_selection->end);
  }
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
    // The end is exclusive, so 3..7 rejects 6 but accepts 7; a caret spans nothing and needs its
    // own test.
    if ((s.start <= offset && offset < s.end) || (s.is_collapsed() && s.start == offset)) return;
  }
  history.break_transaction_coalescing();
  std::vector<cursor::Selection> list = selections.all();
  list.push_back(
      cursor::Selection{preferred_column_at(*this, offset, false), selections.take_next_id(), offset, offset, false});
  selections.replace_all(std::move(list));
  cx.notify();
}

// The templates are defined in this source file, so other files link only against the
// instantiations listed here.
#define KELDO_INSTANTIATE_SELECTING(M)                                                                          \
  template void InputBaseState<M>::set_selected_range(ByteRange, ui::Context<InputBaseState<M>>&);              \
  template void InputBaseState<M>::select_to_with_affinity(std::size_t, bool, ui::Context<InputBaseState<M>>&); \
  template void InputBaseState<M>::add_cursor_at(std::size_t, ui::Context<InputBaseState<M>>&);
KELDO_FOR_INPUT_MODES(KELDO_INSTANTIATE_SELECTING)

}  // namespace base::input::state
