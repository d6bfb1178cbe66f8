/*
 * Tells whether the last recorded touch is under a second old, answering false when none is
 * recorded.
 */
#include "base/widgets/global_state.h"

#include <chrono>

namespace base::global_state {

bool GlobalState::touched_within_a_second(ui::App& app) {
  const GlobalState* state = app.try_global<GlobalState>();
  if (state == nullptr || !state->last_touch) return false;
  return app.now() - *state->last_touch < std::chrono::seconds(1);
}

}  // namespace base::global_state
