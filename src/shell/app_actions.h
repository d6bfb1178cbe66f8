#pragma once
// The application's key table bound at start-up and the one application menu, over the root view's actions
// (src/window/root_actions.h) and the settings panel's (src/settings_view/actions.h).

#include <string_view>
#include <vector>

#include "src/editing_view/actions.h"
#include "src/settings_view/actions.h"
#include "src/window/root_actions.h"
#include "ui/action.h"
#include "ui/keymap.h"
#include "ui/menu.h"

namespace shell {

// The application's key bindings, in the order they are bound.
std::vector<ui::KeyBinding> key_table();

// The one menu, "Keldo Writer".
ui::Menu app_menu();

}  // namespace shell
