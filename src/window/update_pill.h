#pragma once
// The pill in the lower right corner: a waiting update with "Restart", a running check, a transient notice or
// the version just updated to, with "What changed" where there is something to read, and "×" to dismiss it.
// What it says is `update_pill` (update_pill_text.h); none of its sizes follow the zoom.

#include <functional>
#include <string>

#include "src/theme/theme.h"
#include "src/window/update_pill_text.h"
#include "ui/element/div.h"

namespace window {

struct PillActions {
  std::function<void(ui::Window&, ui::App&)> restart;                           // "update-restart"
  std::function<void(bool shows_updated, ui::Window&, ui::App&)> notes;         // "update-notes"
  std::function<void(const std::string& text, ui::Window&, ui::App&)> dismiss;  // "update-dismiss"
};

ui::Div pill(const Pill& pill, const theme::Theme& theme, PillActions actions);

}  // namespace window
