#pragma once
// The settings panel's own action and key context, which the application's key table binds.

#include <string_view>

#include "ui/action.h"

namespace settings_view {

// The settings panel closes itself on this action; the application's key table binds it.
KELDO_UI_UNIT_ACTION("settings", CloseSettings);

inline constexpr std::string_view SETTINGS_CONTEXT = "Settings";

}  // namespace settings_view
