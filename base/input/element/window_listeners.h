#pragma once

// The window-level pointer listeners the text element registers for its input each frame: touches noted for the
// double click, the long press over the text, the drag that extends the selection wherever the pointer goes, and
// the release anywhere that ends it.

#include <memory>

#include "base/input/state/state.h"
#include "ui/element/hitbox.h"
#include "ui/window.h"

namespace base::input::element {

template <kind::InputModeKind M>
void register_window_listeners(const ui::Entity<state::InputBaseState<M>>& input,
                               std::shared_ptr<const ui::Hitboxes> hitboxes, ui::HitboxId text_hitbox,
                               ui::Window& window);

}  // namespace base::input::element
