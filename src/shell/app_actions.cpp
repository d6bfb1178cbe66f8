#include "src/shell/app_actions.h"

namespace shell {

std::vector<ui::KeyBinding> key_table() {
  return ui::key_table({
      {"cmd-q", app_actions::Quit{}},
      {"cmd-shift-p", app_actions::TogglePreview{}},
      {"cmd-shift-e", app_actions::OpenEditing{}, app_actions::EDITING_CONTEXT},
      {"cmd-shift-w", app_actions::ToggleWritingMode{}, app_actions::EDITING_CONTEXT},
      {"alt-enter", app_actions::FocusCard{}, app_actions::EDITING_CONTEXT},
      {"escape", editing_view::CloseEditing{}, editing_view::EDITING_MENU_CONTEXT},
      {"escape", app_actions::ClosePreview{}, app_actions::PREVIEW_CONTEXT},
      {"escape", editing_view::CloseRewrite{}, editing_view::REWRITE_CONTEXT},
      {"enter", editing_view::UseSuggestion{}, editing_view::REWRITE_CONTEXT},
      {"escape", app_actions::CloseWhatsNew{}, app_actions::WHATS_NEW_CONTEXT},
      {"enter", app_actions::CloseWhatsNew{}, app_actions::WHATS_NEW_CONTEXT},
      {"cmd-,", app_actions::OpenSettings{}},
      {"cmd-=", app_actions::ZoomIn{}},
      {"cmd-+", app_actions::ZoomIn{}},
      {"cmd--", app_actions::ZoomOut{}},
      {"cmd-0", app_actions::ZoomReset{}},
      {"escape", settings_view::CloseSettings{}, settings_view::SETTINGS_CONTEXT},
      {"escape", app_actions::CancelLeave{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"enter", app_actions::PressLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"space", app_actions::PressLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"tab", app_actions::SwitchLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"shift-tab", app_actions::SwitchLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"left", app_actions::SwitchLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
      {"right", app_actions::SwitchLeaveButton{}, app_actions::LEAVE_QUESTION_CONTEXT},
  });
}

ui::Menu app_menu() {
  return ui::Menu{"Keldo Writer",
                  {
                      ui::MenuItem::action("What's New in Keldo Writer", app_actions::WhatsNew{}),
                      ui::MenuItem::action("Check for Updates…", app_actions::CheckForUpdates{}),
                      ui::MenuItem::separator(),
                      ui::MenuItem::action("Settings", app_actions::OpenSettings{}),
                      ui::MenuItem::separator(),
                      ui::MenuItem::action("Quit Keldo Writer", app_actions::Quit{}),
                  }};
}

}  // namespace shell
