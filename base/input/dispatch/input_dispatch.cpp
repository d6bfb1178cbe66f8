/*
 * Builds the list of action listeners for an input and hands them to the dispatch tree.
 * `input_action_listeners` picks the actions from the mode and the disabled and read-only flags,
 * and `listen` wraps each handler in the shared steps: check the type, skip the capture phase,
 * update the input, publish a changed selection. The flags are read while the list is built, not
 * when an action arrives, so a change to them takes effect with the next list that is attached.
 */
#include "base/input/dispatch/input_dispatch.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "base/actions.h"
#include "base/input/editing/clipboard.h"
#include "base/input/editing/deletion.h"
#include "base/input/editing/editing_commands.h"
#include "base/input/editing/search_commands.h"
#include "base/input/lsp/features.h"
#include "base/input/movement/movement_commands.h"
#include "base/input/state/actions.h"
#include "base/input/state/instantiate_modes.h"
#include "base/input/tokens/input_dispatch_token.h"
#include "ui/panic.h"

namespace base::input::state {

namespace detail {

// The listener of action A: `handler(state, action, window, cx)`.
template <ui::ActionType A, kind::InputModeKind M, class Handler>
InputActionListener listen(ui::WeakEntity<InputBaseState<M>> input, Handler handler) {
  // The type id is the key the listener is registered under, and the listener itself accepts only
  // that type; both come from `A`, so they cannot drift apart.
  return {ui::action_type_id<A>(),
          [input = std::move(input), handler = std::move(handler)](const ui::Action& action, ui::DispatchPhase phase,
                                                                   ui::Window& window, ui::App& app) {
            const A* typed = action.as<A>();
            // A null here means the listener was registered under the wrong type id, which is a
            // programming error, so it stops loudly instead of ignoring the key.
            if (typed == nullptr) ui::panic("an input action listener was offered an action of another type");
            if (phase == ui::DispatchPhase::Capture) return;
            (void)input.update(app, [&](InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
              // Both values are copied before the handler runs, since it changes the state in
              // place. Comparing afterwards spares each handler from reporting what it did: a
              // caret that moves from 5 to 4 changes the selections, an edit changes the version,
              // and a handler that leaves both alone publishes nothing.
              const std::uint64_t text_version = self.text_version;
              const std::vector<cursor::Selection> selections = self.selections.all();
              handler(self, *typed, window, cx);
              // What a key selects becomes the primary selection, as what the pointer selects does.
              if (self.text_version != text_version || self.selections.all() != selections) {
                publish_primary_selection(self, cx.app());
              }
            });
          }};
}

}  // namespace detail

template <kind::InputModeKind M>
std::vector<InputActionListener> input_action_listeners(const InputBaseState<M>& self,
                                                        ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;
  std::vector<InputActionListener> out;
  const auto weak = cx.weak_entity();
// Wraps handlers that need no data from their action. The handler's name is used inside the lambda
// as a plain call, so a template handler gets its mode deduced from `s`. Each expansion copies
// `weak` into its own listener.
#define KELDO_INPUT_LISTENER(Action, handler) \
  out.push_back(detail::listen<Action>(weak, [](State& s, const Action&, ui::Window& w, Cx& c) { handler(s, w, c); }))

  using namespace base::actions;
  // Leaving a listener out differs from registering one that does nothing: without it the action
  // can still reach an outer element.
  if (!self.disabled && !self.read_only) {
    KELDO_INPUT_LISTENER(Backspace, backspace);
    KELDO_INPUT_LISTENER(Delete, delete_);
    KELDO_INPUT_LISTENER(DeleteToBeginningOfLine, delete_to_beginning_of_line);
    KELDO_INPUT_LISTENER(DeleteToEndOfLine, delete_to_end_of_line);
    KELDO_INPUT_LISTENER(DeleteToPreviousWordStart, delete_to_previous_word_start);
    KELDO_INPUT_LISTENER(DeleteToNextWordEnd, delete_to_next_word_end);
    // Written out because `enter` also takes the action itself, which the macro would drop.
    out.push_back(detail::listen<Enter>(
        weak, [](State& s, const Enter& action, ui::Window& w, Cx& c) { enter(s, action, w, c); }));
    // Escape belongs to this group, so a disabled or read-only input has no listener for it and an
    // enclosing element can answer the key.
    KELDO_INPUT_LISTENER(Escape, escape);
    KELDO_INPUT_LISTENER(Paste, paste);
    KELDO_INPUT_LISTENER(Cut, cut);
    KELDO_INPUT_LISTENER(Undo, undo);
    KELDO_INPUT_LISTENER(Redo, redo);
    // `if constexpr` discards the branch in other modes, so these handlers need not compile for a
    // state without the editor's extras.
    if constexpr (M::EDITOR) {
      KELDO_INPUT_LISTENER(IndentInline, indent_inline);
      KELDO_INPUT_LISTENER(OutdentInline, outdent_inline);
      KELDO_INPUT_LISTENER(Indent, indent);
      KELDO_INPUT_LISTENER(Outdent, outdent);
    }
  }
  // From here on the flags no longer matter: moving, selecting and copying get their listeners in
  // a disabled or read-only input as well.
  KELDO_INPUT_LISTENER(MoveLeft, move_left);
  KELDO_INPUT_LISTENER(MoveRight, move_right);
  KELDO_INPUT_LISTENER(SelectLeft, select_left);
  KELDO_INPUT_LISTENER(SelectRight, select_right);
  // `InputMode` and `TextareaMode` both set `EDITOR` to false, so in either of them the vertical
  // and page actions get no listener.
  if constexpr (M::EDITOR) {
    KELDO_INPUT_LISTENER(MoveUp, move_up);
    KELDO_INPUT_LISTENER(MoveDown, move_down);
    KELDO_INPUT_LISTENER(SelectUp, select_up);
    KELDO_INPUT_LISTENER(SelectDown, select_down);
    KELDO_INPUT_LISTENER(MovePageUp, move_page_up);
    KELDO_INPUT_LISTENER(MovePageDown, move_page_down);
    KELDO_INPUT_LISTENER(SelectPageUp, select_page_up);
    KELDO_INPUT_LISTENER(SelectPageDown, select_page_down);
    KELDO_INPUT_LISTENER(AddCursorAbove, add_cursor_above);
    KELDO_INPUT_LISTENER(AddCursorBelow, add_cursor_below);
  }
  KELDO_INPUT_LISTENER(SelectAll, select_all);
  KELDO_INPUT_LISTENER(SelectToStartOfLine, select_to_start_of_line);
  KELDO_INPUT_LISTENER(SelectToEndOfLine, select_to_end_of_line);
  KELDO_INPUT_LISTENER(SelectToPreviousWordStart, select_to_previous_word_start);
  KELDO_INPUT_LISTENER(SelectToNextWordEnd, select_to_next_word_end);
  KELDO_INPUT_LISTENER(MoveHome, move_home);
  KELDO_INPUT_LISTENER(MoveEnd, move_end);
  KELDO_INPUT_LISTENER(MoveToStart, move_to_start);
  KELDO_INPUT_LISTENER(MoveToEnd, move_to_end);
  KELDO_INPUT_LISTENER(MoveToPreviousWord, move_to_previous_word);
  KELDO_INPUT_LISTENER(MoveToNextWord, move_to_next_word);
  KELDO_INPUT_LISTENER(SelectToStart, select_to_start);
  KELDO_INPUT_LISTENER(SelectToEnd, select_to_end);
  KELDO_INPUT_LISTENER(ShowCharacterPalette, show_character_palette);
  out.push_back(activate_token_listener(cx.entity()));
  KELDO_INPUT_LISTENER(Copy, copy);
  KELDO_INPUT_LISTENER(Search, search);
  // Registered outside the editable group, so the action also reaches `open_replace` in a
  // read-only input.
  KELDO_INPUT_LISTENER(Replace, open_replace);
  // The language features' actions stay registered in a disabled or read-only editor.
  if constexpr (M::EDITOR) {
    KELDO_INPUT_LISTENER(ToggleCodeActions, on_action_toggle_code_actions);
    KELDO_INPUT_LISTENER(ShowCompletions, show_completions);
    KELDO_INPUT_LISTENER(GoToDefinition, on_action_go_to_definition);
  }

#undef KELDO_INPUT_LISTENER
  // A mode without `EDITOR` ends with 22 listeners when disabled or read-only and 34 when
  // editable. An action added to one of the groups above changes these totals.
  return out;
}

template <kind::InputModeKind M>
void attach_input_actions(ui::DispatchTree& tree, const InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
  // The temporary vector lives until the loop ends, so each listener can be moved out of it
  // instead of copied.
  for (auto& [type, listener] : input_action_listeners(self, cx)) tree.on_action(type, std::move(listener));
}

// The templates are defined in this source file while the header only declares them, so other
// sources link against these instantiations. A new template function here needs its own line.
KELDO_INSTANTIATE_FOR_INPUT_MODES(input_action_listeners)
KELDO_INSTANTIATE_FOR_INPUT_MODES(attach_input_actions)

}  // namespace base::input::state
