/*
 * Passes the input's caret requests on to its blink_cursor entity, which owns the timer and the
 * epoch. Each function runs one update on that entity, so redraw requests made there belong to the
 * caret's context.
 */
#include "base/input/state/blink_cursor_input.h"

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

// Sets the caret's epoch to 0, so later calls of pause_blink_cursor do nothing until
// start_blink_cursor runs again.
template <kind::InputModeKind M>
void stop_blink_cursor(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.blink_cursor.update(
      cx.app(), [](blink_cursor::BlinkCursor& caret, blink_cursor::BlinkCursor::Cx& bcx) { caret.stop(bcx); });
}

}  // namespace detail

KELDO_INSTANTIATE_FOR_INPUT_MODES(pause_blink_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(start_blink_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(detail::stop_blink_cursor)

}  // namespace base::input::state
