#pragma once

// The component library's shared actions, which its widgets' key tables bind (base/init.h). Of these, only the
// four selection actions have listeners in this program: the text input answers them like its own.

#include <string_view>

#include "ui/action.h"

namespace base::actions {

KELDO_UI_UNIT_ACTION("ui", Cancel);
KELDO_UI_UNIT_ACTION("ui", SelectUp);
KELDO_UI_UNIT_ACTION("ui", SelectDown);
KELDO_UI_UNIT_ACTION("ui", SelectLeft);
KELDO_UI_UNIT_ACTION("ui", SelectRight);
KELDO_UI_UNIT_ACTION("ui", SelectFirst);
KELDO_UI_UNIT_ACTION("ui", SelectLast);
KELDO_UI_UNIT_ACTION("ui", SelectPageUp);
KELDO_UI_UNIT_ACTION("ui", SelectPageDown);
KELDO_UI_UNIT_ACTION("ui", SelectNextColumn);
KELDO_UI_UNIT_ACTION("ui", SelectPrevColumn);

// Accepts the focused widget's choice; `secondary` for the platform-modified Enter.
struct Confirm {
  static constexpr std::string_view action_name = "ui::Confirm";
  bool secondary = false;
  bool operator==(const Confirm&) const = default;
};
KELDO_UI_REGISTER_ACTION(Confirm);

}  // namespace base::actions

namespace base::root {

KELDO_UI_UNIT_ACTION("root", Tab);
KELDO_UI_UNIT_ACTION("root", TabPrev);

}  // namespace base::root

namespace base::number_input {

KELDO_UI_UNIT_ACTION("number_input", Increment);
KELDO_UI_UNIT_ACTION("number_input", Decrement);

}  // namespace base::number_input
