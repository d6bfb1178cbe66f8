#include "src/shell/app_actions.h"

namespace app_actions {

std::vector<ui::KeyBinding> key_table() {
    std::vector<ui::KeyBinding> table;
    table.emplace_back("cmd-q", Quit{});
    table.emplace_back("cmd-shift-p", TogglePreview{});
    table.emplace_back("cmd-shift-e", OpenEditing{}, EDITING_CONTEXT);
    table.emplace_back("cmd-shift-w", ToggleWritingMode{}, EDITING_CONTEXT);
    table.emplace_back("escape", CloseEditing{}, EDITING_MENU_CONTEXT);
    table.emplace_back("escape", ClosePreview{}, PREVIEW_CONTEXT);
    table.emplace_back("escape", CloseRewrite{}, REWRITE_CONTEXT);
    table.emplace_back("enter", UseSuggestion{}, REWRITE_CONTEXT);
    table.emplace_back("escape", CloseWhatsNew{}, WHATS_NEW_CONTEXT);
    table.emplace_back("enter", CloseWhatsNew{}, WHATS_NEW_CONTEXT);
    table.emplace_back("cmd-,", OpenSettings{});
    table.emplace_back("cmd-=", ZoomIn{});
    table.emplace_back("cmd-+", ZoomIn{});
    table.emplace_back("cmd--", ZoomOut{});
    table.emplace_back("cmd-0", ZoomReset{});
    table.emplace_back("escape", settings_view::CloseSettings{}, settings_view::SETTINGS_CONTEXT);
    return table;
}

ui::Menu app_menu() {
    return ui::Menu{"Keldo Writer",
                    {
                        ui::MenuItem::action("What's New in Keldo Writer", WhatsNew{}),
                        ui::MenuItem::action("Check for Updates…", CheckForUpdates{}),
                        ui::MenuItem::separator(),
                        ui::MenuItem::action("Settings", OpenSettings{}),
                        ui::MenuItem::separator(),
                        ui::MenuItem::action("Quit Keldo Writer", Quit{}),
                    }};
}

}  // namespace app_actions
