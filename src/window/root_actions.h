#pragma once
// The root view's actions and the key contexts its outermost element carries; the application's key table
// (src/shell/app_actions.h) binds keys to them. The edit's own actions and contexts are in
// src/editing_view/actions.h.

#include <string_view>

#include "ui/action.h"

namespace window {

KELDO_UI_UNIT_ACTION("keldo_writer", Quit);
KELDO_UI_UNIT_ACTION("keldo_writer", TogglePreview);
KELDO_UI_UNIT_ACTION("keldo_writer", OpenEditing);
KELDO_UI_UNIT_ACTION("keldo_writer", ToggleWritingMode);
KELDO_UI_UNIT_ACTION("keldo_writer", ClosePreview);
KELDO_UI_UNIT_ACTION("keldo_writer", CloseWhatsNew);
KELDO_UI_UNIT_ACTION("keldo_writer", OpenSettings);
KELDO_UI_UNIT_ACTION("keldo_writer", ZoomIn);
KELDO_UI_UNIT_ACTION("keldo_writer", ZoomOut);
KELDO_UI_UNIT_ACTION("keldo_writer", ZoomReset);
KELDO_UI_UNIT_ACTION("keldo_writer", WhatsNew);
KELDO_UI_UNIT_ACTION("keldo_writer", CheckForUpdates);
// The question before the text is discarded: keep the text, press the focused button, focus the other button.
KELDO_UI_UNIT_ACTION("keldo_writer", CancelLeave);
KELDO_UI_UNIT_ACTION("keldo_writer", PressLeaveButton);
KELDO_UI_UNIT_ACTION("keldo_writer", SwitchLeaveButton);
// Moves the keyboard into the card at the caret, so that its fixes can be taken with Enter.
KELDO_UI_UNIT_ACTION("keldo_writer", FocusCard);

// The key contexts the root view's outermost element carries, one at a time.
inline constexpr std::string_view EDITING_CONTEXT = "Editing";
inline constexpr std::string_view PREVIEW_CONTEXT = "Preview";
inline constexpr std::string_view WHATS_NEW_CONTEXT = "WhatsNew";
inline constexpr std::string_view LEAVE_QUESTION_CONTEXT = "LeaveQuestion";

}  // namespace window
