/*
 * Derives the scroll range from the last laid-out bounds and content size, and keeps the shared
 * offset inside it.
 */
#include "ui/layout/scroll_handle.h"

#include <algorithm>

namespace ui {

Size ScrollHandle::max_offset() const {
  // Content 500 high in a box 200 high gives 300, so y stays in [-300, 0]; shorter content gives
  // 0.
  return {std::max(0.0f, state_->content_size.width - state_->bounds.size.width),
          std::max(0.0f, state_->content_size.height - state_->bounds.size.height)};
}

void ScrollHandle::set_offset(Point offset) {
  Size max = max_offset();
  state_->offset = {std::clamp(offset.x, -max.width, 0.0f), std::clamp(offset.y, -max.height, 0.0f)};
}

void ScrollHandle::scroll_to_bottom() {
  state_->to_bottom = true;
  set_offset({state_->offset.x, -max_offset().height});
}

void ScrollHandle::update(Bounds bounds, Size content_size) {
  state_->bounds = bounds;
  state_->content_size = content_size;
  if (state_->to_bottom) {
    // Cleared here, so one request pins one layout only.
    state_->to_bottom = false;
    set_offset({state_->offset.x, -max_offset().height});
  } else {
    set_offset(state_->offset);
  }
}

}  // namespace ui
