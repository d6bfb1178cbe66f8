#pragma once
// The What's new panel as the root view holds it: the notes it shows while open and where they are scrolled to.

#include <optional>
#include <vector>

#include "src/update/changelog.h"
#include "ui/focus.h"
#include "ui/layout/scroll_handle.h"

namespace window {

struct WhatsNewPanel {
  std::optional<std::vector<update::notes::Note>> notes;  // none while the panel is closed
  ui::ScrollHandle scroll;
  // Held by the panel's frame while it is open, so Tab goes round its buttons.
  std::optional<ui::FocusHandle> focus;

  explicit operator bool() const { return notes.has_value(); }
};

}  // namespace window
