#pragma once

// The input's operations on its layout's highlighter and on its colour style.

#include "base/input/editor/highlighting.h"
#include "base/input/state/state.h"

namespace base::input::state {

// Drops the code editor's highlighter, so the next edit builds a fresh one; notifies in every layout.
template <kind::InputModeKind M>
void reset_highlighter(InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx);

// Stores the owner's style; the next render resolves it against the theme.
template <kind::InputModeKind M>
void set_editor_style(InputBaseState<M>& self, highlighting::InputEditorStyle style);

}  // namespace base::input::state
