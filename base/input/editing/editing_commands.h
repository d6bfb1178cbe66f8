#pragma once

// The handlers of Enter, Escape, the four indentation commands, undo and redo, and the character palette. Each
// takes the input state, the window and the input's context; a handler ends its action at the input unless it
// calls `cx.propagate()`, as each says.

#include "base/input/state/state.h"

namespace base::input::state {

namespace detail {

// Enter with the action's two flags; `enter` below reads them from the action.
template <kind::InputModeKind M>
void enter(InputBaseState<M>& self, bool secondary, bool shift, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

}  // namespace detail

// "input::Enter" (`action.secondary`, `action.shift`). A one-line field tells its owner and lets the action go
// on. The editor breaks the line with the indentation of the next line; between two brackets it opens an
// indented middle line with the closer on a line of its own. With `enter_submits`, Enter without shift submits
// instead.
template <kind::InputModeKind M, class EnterAction>
void enter(InputBaseState<M>& self, const EnterAction& action, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  detail::enter(self, action.secondary, action.shift, window, cx);
}

// "input::Escape": first it closes the editor's menu, then it drops extra carets, the touch handles or the
// composition; a field with `clear_on_escape` empties itself (one undo step). Otherwise the action goes on.
template <kind::InputModeKind M>
void escape(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::Indent": one level more at the start of every row the selections touch.
template <kind::InputModeKind M>
void indent(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::Outdent": one level less on every row the selections touch that starts with a whole level.
template <kind::InputModeKind M>
void outdent(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::IndentInline" (Tab): one level at each caret; over a selection, like Indent.
template <kind::InputModeKind M>
void indent_inline(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::OutdentInline" (Shift-Tab): one level less on each caret's row.
template <kind::InputModeKind M>
void outdent_inline(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::Undo"; the action always ends at the input.
template <kind::InputModeKind M>
void undo(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::Redo"; the action always ends at the input.
template <kind::InputModeKind M>
void redo(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// "input::ShowCharacterPalette".
template <kind::InputModeKind M>
void show_character_palette(InputBaseState<M>&, ui::Window& window, ui::Context<InputBaseState<M>>&);

}  // namespace base::input::state
