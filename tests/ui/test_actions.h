#pragma once
// Action types shared by the UI tests.

#include "ui/action.h"

namespace ui_test {

KELDO_UI_UNIT_ACTION("input", Backspace);
KELDO_UI_UNIT_ACTION("input", MoveUp);

struct Enter {
  static constexpr std::string_view action_name = "input::Enter";
  bool secondary = false;
  bool shift = false;
  bool operator==(const Enter&) const = default;
};
KELDO_UI_REGISTER_ACTION(Enter);

// Registered, and never constructed by any test before the registry is read.
KELDO_UI_UNIT_ACTION("ui", SelectFirst);

}  // namespace ui_test
