#pragma once

// The document editor's language overlays, drawn above everything: the hover popover under the hovered symbol and,
// above it, the open completion or code-action menu under the caret (drawn by the installed context-menu handler).

#include <vector>

#include "base/input/state/state_mode.h"
#include "ui/element/element.h"

namespace ui {
class Window;
template <class T>
class Context;
}  // namespace ui

namespace base::input::state {
template <kind::InputModeKind M>
class InputBaseState;
}

namespace base::input::lsp {

std::vector<ui::AnyElement> language_overlays(const state::InputBaseState<kind::EditorMode>& editor, ui::Window& window,
                                              ui::Context<state::InputBaseState<kind::EditorMode>>& cx);

}  // namespace base::input::lsp
