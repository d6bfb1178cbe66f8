#pragma once

// The component library's global record, an application global. The text input's double click reads when the
// last touch began.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/app.h"
#include "ui/clock.h"
#include "ui/entity.h"

namespace base::global_state {

struct GlobalState {
  std::vector<std::any> records;
  std::vector<std::weak_ptr<void>> blockers;
  std::optional<ui::Instant> last_touch;
  std::shared_ptr<std::vector<ui::EntityId>> text_views = std::make_shared<std::vector<ui::EntityId>>();
  std::uint32_t counter = 1;
  bool pointer_pressed = false;

  // Records that a touch began now, installing the global first when there is none.
  static void note_touch(ui::App& app) { app.default_global<GlobalState>().last_touch = app.now(); }
  // Whether a touch began less than one whole second ago.
  static bool touched_within_a_second(ui::App& app);
};

}  // namespace base::global_state
