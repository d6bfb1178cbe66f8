#include "src/shell/app_actions.h"

namespace app_actions {

std::vector<ui::KeyBinding> key_table() {
  return ui::key_table({
      {"cmd-q", Quit{}},
      {"cmd-shift-p", TogglePreview{}},
      {"cmd-shift-e", OpenEditing{}, EDITING_CONTEXT},
      {"cmd-shift-w", ToggleWritingMode{}, EDITING_CONTEXT},
      {"alt-enter", FocusCard{}, EDITING_CONTEXT},
      {"escape", editing_view::CloseEditing{}, editing_view::EDITING_MENU_CONTEXT},
      {"escape", ClosePreview{}, PREVIEW_CONTEXT},
      {"escape", editing_view::CloseRewrite{}, editing_view::REWRITE_CONTEXT},
      {"enter", editing_view::UseSuggestion{}, editing_view::REWRITE_CONTEXT},
      {"escape", CloseWhatsNew{}, WHATS_NEW_CONTEXT},
      {"enter", CloseWhatsNew{}, WHATS_NEW_CONTEXT},
      {"cmd-,", OpenSettings{}},
      {"cmd-=", ZoomIn{}},
      {"cmd-+", ZoomIn{}},
      {"cmd--", ZoomOut{}},
      {"cmd-0", ZoomReset{}},
      {"escape", settings_view::CloseSettings{}, settings_view::SETTINGS_CONTEXT},
      {"escape", CancelLeave{}, LEAVE_QUESTION_CONTEXT},
      {"enter", PressLeaveButton{}, LEAVE_QUESTION_CONTEXT},
      {"space", PressLeaveButton{}, LEAVE_QUESTION_CONTEXT},
      {"tab", SwitchLeaveButton{}, LEAVE_QUESTION_CONTEXT},
      {"shift-tab", SwitchLeaveButton{}, LEAVE_QUESTION_CONTEXT},
      {"left", SwitchLeaveButton{}, LEAVE_QUESTION_CONTEXT},
      {"right", SwitchLeaveButton{}, LEAVE_QUESTION_CONTEXT},
  });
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
