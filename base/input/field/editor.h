#pragma once

// The document editor view: a plain value an owner builds in each of its renders over the editor state it keeps.
// It adds nothing of its own; gutter, folds and the editor's actions all come from the state's editor mode.

#include "base/input/state/state.h"
#include "ui/element/element.h"

namespace base::input::editor {

struct Editor {
  ui::Entity<state::Editor> state;

  explicit Editor(const ui::Entity<state::Editor>& input) : state(input) {}

  // The state itself, rendered when the frame lays it out.
  operator ui::AnyElement() &&;
};

}  // namespace base::input::editor
