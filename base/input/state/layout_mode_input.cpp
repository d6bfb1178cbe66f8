/*
 * Gives the input's owner two operations on its layout: dropping the highlighter and replacing the
 * colour style.
 */
#include "base/input/state/layout_mode_input.h"

#include <utility>

#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void reset_highlighter(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  self.mode.reset_highlighter();
  cx.notify();
}

template <kind::InputModeKind M>
void set_editor_style(InputBaseState<M>& self, highlighting::InputEditorStyle style) {
  // Both fields receive the same style; the copy must come before the move, which gives up the
  // parameter's contents.
  self.editor_style = style;
  self.base_editor_style = std::move(style);
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(reset_highlighter)
KELDO_INSTANTIATE_FOR_INPUT_MODES(set_editor_style)

}  // namespace base::input::state
