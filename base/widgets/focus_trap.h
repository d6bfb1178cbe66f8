#pragma once

// The registry of focus traps, an application global: which focus handle each trapping element keeps its focus
// within, keyed by the element's global identity. `base::init` installs it empty.

#include <map>

#include "ui/element/element_id.h"
#include "ui/focus.h"

namespace base::focus_trap {

struct FocusTrapManager {
  std::map<ui::GlobalElementId, ui::WeakFocusHandle> traps;
};

}  // namespace base::focus_trap
