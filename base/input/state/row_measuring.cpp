/*
 * Measures the wrap rows that are still estimated, in a loop on the UI thread that yields before
 * each slice. The flag measuring_rows keeps a second loop from starting, and the input is reached
 * through a weak entity, so the loop ends when the input is gone.
 */
#include "base/input/state/row_measuring.h"

#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void measure_rows_in_slices(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  if (self.measuring_rows || !self.display_map.has_measurement() ||
      self.display_map.wrapper().unmeasured_lines() == 0) {
    return;
  }
  self.measuring_rows = true;
  self.row_measuring = cx.spawn([](ui::WeakEntity<State> weak, ui::App& app) -> ui::Task<void> {
    // `more` is written by the update below, which reads the display map anew for each slice.
    for (bool more = true; more;) {
      // A turn of the UI loop between slices, for the keys and frames that wait.
      co_await app.foreground_executor().spawn([]() -> ui::Task<void> { co_return; });
      const bool alive = weak.update(app,
                                     [&](State& self, ui::Context<State>& inner) {
                                       display_map::text_wrapper::TextMeasurement* measurement =
                                           self.display_map.measurement();
                                       // Without a measurement there is nothing to measure with,
                                       // so the loop ends as it does when no rows are left, and
                                       // the flag is cleared for a later start.
                                       more = measurement != nullptr &&
                                              self.display_map.wrapper().measure_for(ROW_MEASURING_SLICE, *measurement);
                                       if (more) return;
                                       self.measuring_rows = false;
                                       // The scrollbar shows the measured rows.
                                       inner.notify();
                                     })
                             .has_value();
      if (!alive) co_return;
    }
  });
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(measure_rows_in_slices)

}  // namespace base::input::state
