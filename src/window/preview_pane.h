#pragma once
// The preview as the root view holds it: the document it shows while open and where it is scrolled to, kept from
// frame to frame.

#include <optional>

#include "src/window/preview_document.h"
#include "ui/layout/scroll_handle.h"

namespace window::preview {

struct Pane {
  std::optional<Preview> document;  // none while the preview is closed
  ui::ScrollHandle scroll;

  explicit operator bool() const { return document.has_value(); }
};

}  // namespace window::preview
