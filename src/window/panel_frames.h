#pragma once
// The root view's own panels over the whole window, each in the shared panel frame (src/view_parts/panel_frame.h):
// What's new, the question before the text is discarded, and the settings panel's frame.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/theme/theme.h"
#include "src/update/changelog.h"
#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/layout/scroll_handle.h"

namespace window {

using PanelAction = std::function<void(ui::Window&, ui::App&)>;

// The What's new panel: its title and close button "whats-new-close", the notes one below the other in the
// scrolling "whats-new-body", and "Got it" ("whats-new-done"). A press on the backdrop does nothing. Its sizes do
// not follow the zoom.
ui::Div whats_new_overlay(const std::vector<update::notes::Note>& notes, const theme::Theme& theme,
                          const ui::ScrollHandle& scroll, const std::optional<ui::FocusHandle>& focus,
                          PanelAction close);

// The question asked before the text is discarded: `title` and `text` above a "Cancel" button
// ("leave-question-cancel") and the leaving one ("leave-question-leave", labelled `leave_label`). The focused
// button carries a ring in the accent colour; a press on the backdrop does nothing.
struct LeaveQuestionView {
  std::string title;
  std::string text;
  std::string leave_label;
  bool leave_focused = false;
};
ui::Div leave_question_overlay(const LeaveQuestionView& question, const theme::Theme& theme, PanelAction cancel,
                               PanelAction leave);

// The settings panel or the onboarding (`view`) in its frame, 880·zoom wide (720·zoom for the onboarding) but
// never wider or taller than the window, over a backdrop whose left press runs `backdrop_press`.
ui::Div settings_overlay(ui::AnyElement view, bool onboarding, const theme::Theme& theme, float zoom,
                         PanelAction backdrop_press);

}  // namespace window
