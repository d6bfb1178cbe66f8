/*
 * Pairs key strokes and menu items with action values and runs nothing itself. At start-up
 * start_app binds the table and installs the menu; from then on a key or a menu choice only names
 * an action, and whoever handles that action does the work. Quit, for one, is handled in
 * start_app, which calls app.quit().
 */
#include "src/shell/app_actions.h"

namespace shell {

// A third entry limits a binding to that context; without one it has no such limit. Escape stands
// here six times, each under a different context name, so a new use of a listed key needs its own
// context too.
std::vector<ui::KeyBinding> key_table() {
  return ui::key_table({
      {"cmd-q", window::Quit{}},
      {"cmd-shift-p", window::TogglePreview{}},
      {"cmd-shift-e", window::OpenEditing{}, window::EDITING_CONTEXT},
      {"cmd-shift-w", window::ToggleWritingMode{}, window::EDITING_CONTEXT},
      {"alt-enter", window::FocusCard{}, window::EDITING_CONTEXT},
      {"escape", editing_view::CloseEditing{}, editing_view::EDITING_MENU_CONTEXT},
      {"escape", window::ClosePreview{}, window::PREVIEW_CONTEXT},
      {"escape", editing_view::CloseRewrite{}, editing_view::REWRITE_CONTEXT},
      {"enter", editing_view::UseSuggestion{}, editing_view::REWRITE_CONTEXT},
      {"escape", window::CloseWhatsNew{}, window::WHATS_NEW_CONTEXT},
      {"enter", window::CloseWhatsNew{}, window::WHATS_NEW_CONTEXT},
      {"cmd-,", window::OpenSettings{}},
      {"cmd-=", window::ZoomIn{}},
      {"cmd-+", window::ZoomIn{}},
      {"cmd--", window::ZoomOut{}},
      {"cmd-0", window::ZoomReset{}},
      {"escape", settings_view::CloseSettings{}, settings_view::SETTINGS_CONTEXT},
      {"escape", window::CancelLeave{}, window::LEAVE_QUESTION_CONTEXT},
      {"enter", window::PressLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
      {"space", window::PressLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
      {"tab", window::SwitchLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
      {"shift-tab", window::SwitchLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
      {"left", window::SwitchLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
      {"right", window::SwitchLeaveButton{}, window::LEAVE_QUESTION_CONTEXT},
  });
}

// Settings and Quit carry the same actions as cmd-, and cmd-q, so key and menu share one handler.
ui::Menu app_menu() {
  return ui::Menu{"Keldo Writer",
                  {
                      ui::MenuItem::action("What's New in Keldo Writer", window::WhatsNew{}),
                      ui::MenuItem::action("Check for Updates…", window::CheckForUpdates{}),
                      ui::MenuItem::separator(),
                      ui::MenuItem::action("Settings", window::OpenSettings{}),
                      ui::MenuItem::separator(),
                      ui::MenuItem::action("Quit Keldo Writer", window::Quit{}),
                  }};
}

}  // namespace shell
