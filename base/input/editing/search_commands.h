#pragma once

// Opening the in-input search from the selection, and the Search and Replace commands.

#include "base/input/state/state.h"

namespace base::input::state {

// Activates the search with the selected text as the query (an empty selection keeps the previous query) and
// brings the matches up to date. A new query starts at the first match that ends in view.
template <kind::InputModeKind M>
void open_search(InputBaseState<M>& self, bool /*replace*/, ui::Context<InputBaseState<M>>& cx);

// "input::Search": opens the search, or lets the action go on where search is off.
template <kind::InputModeKind M>
void search(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// "input::Replace": the same session as Search.
template <kind::InputModeKind M>
void open_replace(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state
