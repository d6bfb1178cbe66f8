#pragma once

// Carries the operating system's reduce-motion preference into the application-wide flag, without overriding an
// owner who changed the flag since the last time.

#include <optional>

#include "ui/app.h"

namespace base::reduce_motion {

// What the last apply did.
struct ReduceMotionRecord {
  bool initialised = false;
  std::optional<bool> system_value;
};

void apply_system_reduce_motion(ui::App& app);

}  // namespace base::reduce_motion
