#pragma once

// The input's root element, built afresh each frame: it names the input, gives it the "Input" key context and
// its focus, carries every action and pointer listener the input answers in its current state, shows the text
// cursor and holds the text element that paints the input. Which actions are attached decides which keys stop
// at the input and which reach its owner.

#include <utility>

#include "base/input/editor/highlighting.h"
#include "base/input/state/state.h"
#include "ui/element/div.h"
#include "ui/element/view.h"

namespace base::theme {
struct Theme;
}  // namespace base::theme

namespace base::input::state {

// The kit's theme as the colours an unset editor colour falls back to.
highlighting::ThemeColors theme_colors(const theme::Theme& kit);

// The mode's own part of the root, added last. The document editor names its mode in the key context; the
// default bindings, all declared for "Input", still match there. The editor's language-feature actions (code
// actions, completions, go to definition) belong here once their handlers exist.
template <kind::InputModeKind M>
ui::Div&& register_actions(ui::Div&& root, const ui::Entity<InputBaseState<M>>&, ui::Context<InputBaseState<M>>&);

// The pointer over an enabled input: the I-beam, or in the document editor the crosshair while Alt is held, the
// modifier that adds carets and draws column selections. The editor redraws whenever a modifier changes, so the
// cursor follows the key without the pointer moving.
template <kind::InputModeKind M>
ui::CursorStyle pointer_cursor(const InputBaseState<M>&, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

template <kind::InputModeKind M>
ui::AnyElement render(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Places the input entity where an owner's view puts it: the framework renders it through `render` when it lays
// the element out, after `prepare(state)` in the same update, and a notify of the input asks for a new frame.
template <kind::InputModeKind M, class Prepare = void (*)(InputBaseState<M>&)>
ui::ViewElement state_view(
    const ui::Entity<InputBaseState<M>>& input, Prepare prepare = [](InputBaseState<M>&) {}) {
  return ui::ViewElement(input.entity_id(), [input, prepare = std::move(prepare)](ui::Window& window, ui::App& app) {
    return input.update(app, [&](InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
      prepare(self);
      return render(self, window, cx);
    });
  });
}

}  // namespace base::input::state
