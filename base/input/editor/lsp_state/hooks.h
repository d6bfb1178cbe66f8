#pragma once

// The document editor's mode hooks into its language features, declared apart from the input state so that the
// mode can name them before the state exists. Defined and instantiated for the editor in the lsp .cpp files.

#include <string_view>

namespace base::input::lsp::hooks {

// Starts the refresh of the cached colours and semantic tokens for the current text.
template <class State, class Window, class Cx>
void refresh_language_features(State& editor, Window& window, Cx& cx);
// Hands typed text to the completion trigger.
template <class State, class Window, class Cx>
void on_text_typed(State& editor, std::string_view typed, Window& window, Cx& cx);
template <class State, class Cx>
void clear_inline_completion(State& editor, Cx& cx);
// Closes both menus and drops their pending request.
template <class Extras, class Cx>
void hide_context_menu(Extras& extras, Cx& cx);
// Offers a key's action to the open menu; true when the menu took it.
template <class State, class Action, class Window, class Cx>
bool handle_action_for_context_menu(State& editor, const Action& action, Window& window, Cx& cx);
// Inserts the shown inline completion at the caret; false when none is shown.
template <class State, class Window, class Cx>
bool accept_inline_completion(State& editor, Window& window, Cx& cx);

}  // namespace base::input::lsp::hooks
