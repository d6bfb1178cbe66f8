#pragma once
// The edit's own actions and the key contexts the application's key table binds them in. The edit has no focus of
// its own: while its menu or panel is open the root view keeps the focus, its outermost element carries these
// contexts and hands the actions to the edit (`EditingView::key_listeners`).

#include <string_view>

#include "ui/action.h"

namespace editing_view {

// Named as the application's other actions, which the key table and its tests know them by.
KELDO_UI_UNIT_ACTION("keldo_writer", CloseEditing);
KELDO_UI_UNIT_ACTION("keldo_writer", CloseRewrite);
KELDO_UI_UNIT_ACTION("keldo_writer", UseSuggestion);

// The menu is open; the suggestion panel is open.
inline constexpr std::string_view EDITING_MENU_CONTEXT = "EditingMenu";
inline constexpr std::string_view REWRITE_CONTEXT = "Rewrite";

}  // namespace editing_view
