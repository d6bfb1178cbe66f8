#pragma once
// The application's actions, the key table bound at start-up and the one application menu.

#include <string_view>
#include <vector>

#include "ui/action.h"
#include "ui/keymap.h"
#include "ui/menu.h"

namespace app_actions {

#define KELDO_WRITER_ACTION(Type)                                                 \
    struct Type {                                                                 \
        static constexpr std::string_view action_name = "keldo_writer::" #Type; \
        bool operator==(const Type&) const = default;                             \
    };                                                                            \
    KELDO_UI_REGISTER_ACTION(Type)

KELDO_WRITER_ACTION(Quit);
KELDO_WRITER_ACTION(TogglePreview);
KELDO_WRITER_ACTION(OpenEditing);
KELDO_WRITER_ACTION(ToggleWritingMode);
KELDO_WRITER_ACTION(CloseEditing);
KELDO_WRITER_ACTION(ClosePreview);
KELDO_WRITER_ACTION(CloseRewrite);
KELDO_WRITER_ACTION(UseSuggestion);
KELDO_WRITER_ACTION(CloseWhatsNew);
KELDO_WRITER_ACTION(OpenSettings);
KELDO_WRITER_ACTION(ZoomIn);
KELDO_WRITER_ACTION(ZoomOut);
KELDO_WRITER_ACTION(ZoomReset);
KELDO_WRITER_ACTION(WhatsNew);
KELDO_WRITER_ACTION(CheckForUpdates);

#undef KELDO_WRITER_ACTION

// The key contexts the root view's outermost element carries, one at a time.
inline constexpr std::string_view EDITING_CONTEXT = "Editing";
inline constexpr std::string_view EDITING_MENU_CONTEXT = "EditingMenu";
inline constexpr std::string_view PREVIEW_CONTEXT = "Preview";
inline constexpr std::string_view REWRITE_CONTEXT = "Rewrite";
inline constexpr std::string_view WHATS_NEW_CONTEXT = "WhatsNew";

// The application's sixteen key bindings, in the order they are bound.
std::vector<ui::KeyBinding> key_table();

// The one menu, "Keldo Writer".
ui::Menu app_menu();

}  // namespace app_actions

namespace settings_view {

// The settings panel closes itself on this action; the application's key table binds it.
struct CloseSettings {
    static constexpr std::string_view action_name = "settings::CloseSettings";
    bool operator==(const CloseSettings&) const = default;
};
KELDO_UI_REGISTER_ACTION(CloseSettings);

inline constexpr std::string_view SETTINGS_CONTEXT = "Settings";

}  // namespace settings_view
