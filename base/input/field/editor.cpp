/*
 * Hands the state to `state_view` with no setup step.
 */
#include "base/input/field/editor.h"

#include "base/input/render/render.h"

namespace base::input::editor {

Editor::operator ui::AnyElement() && { return state::state_view(state); }

}  // namespace base::input::editor
