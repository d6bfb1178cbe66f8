#pragma once

// The input's root element, built afresh each frame: it names the input, gives it the "Input" key context and
// its focus, carries every action and pointer listener the input answers in its current state, shows the text
// cursor and holds the text element that paints the input. Which actions are attached decides which keys stop
// at the input and which reach its owner.

#include <utility>

#include "base/input/base/element/text_element.h"
#include "base/input/base/input_dispatch.h"
#include "base/input/base/input_dispatch_focus.h"
#include "base/input/base/pointer.h"
#include "base/input/base/pointer_hover.h"
#include "base/input/base/state.h"
#include "base/theme/theme.h"
#include "ui/element/div.h"
#include "ui/element/view.h"

namespace base::input::state {

// The kit's theme as the colours an unset editor colour falls back to.
inline highlighting::ThemeColors theme_colors(const theme::Theme& kit) {
  const theme_tokens::ColorTokens& c = kit.tokens.colors;
  return {c.text, c.soft_text, c.soft, c.line, c.selection};
}

// The mode's own part of the root, added last. The document editor names its mode in the key context; the
// default bindings, all declared for "Input", still match there. The editor's language-feature actions (code
// actions, completions, go to definition) belong here once their handlers exist.
template <kind::InputModeKind M>
ui::Div&& register_actions(ui::Div&& root, const ui::Entity<InputBaseState<M>>&, ui::Context<InputBaseState<M>>&) {
  if constexpr (M::kEditor) return std::move(root).key_context("Input mode=editor");
  return std::move(root);
}

// The pointer over an enabled input: the I-beam, or in the document editor the crosshair while Alt is held, the
// modifier that adds carets and draws column selections. The editor redraws whenever a modifier changes, so the
// cursor follows the key without the pointer moving.
template <kind::InputModeKind M>
ui::CursorStyle pointer_cursor(const InputBaseState<M>&, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::kEditor) {
    window.on_window_event<ui::ModifiersChangedEvent>([weak = cx.weak_entity()](const ui::ModifiersChangedEvent&,
                                                                                ui::DispatchPhase phase, ui::Window&,
                                                                                ui::App& app) {
      if (phase != ui::DispatchPhase::Bubble) return;
      (void)weak.update(app, [](InputBaseState<M>&, ui::Context<InputBaseState<M>>& c) { c.notify(); });
    });
    if (window.modifiers().alt) return ui::CursorStyle::Crosshair;
  }
  return ui::CursorStyle::IBeam;
}

template <kind::InputModeKind M>
ui::AnyElement render(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  using State = InputBaseState<M>;
  using Cx = ui::Context<State>;
  // Resolved on every render, so a theme change shows at the next frame without bookkeeping.
  self.editor_style = self.base_editor_style.resolved(theme_colors(theme::Theme::global(cx.app())));

  auto pointer = [&cx](auto handler) {
    return [weak = cx.weak_entity(), handler](const auto& event, ui::Window& window, ui::App& app) {
      (void)weak.update(app, [&](State& s, Cx& c) { handler(s, event, window, c); });
    };
  };
  auto down = pointer([](State& s, const ui::MouseDownEvent& e, ui::Window& w, Cx& c) { on_mouse_down(s, e, w, c); });
  auto up = pointer([](State& s, const ui::MouseUpEvent& e, ui::Window& w, Cx& c) { on_mouse_up(s, e, w, c); });
  ui::Div root =
      ui::div()
          .id("input-state")
          .key_context("Input")
          .track_focus(self.focus_handle)
          .on_actions(input_action_listeners(self, cx))
          .on_mouse_down(ui::MouseButton::Left, down)
          .on_mouse_down(ui::MouseButton::Right, down)
          .on_mouse_up(ui::MouseButton::Left, up)
          .on_mouse_up(ui::MouseButton::Right, up)
          // Drags and releases anywhere in the window are the text element's window listeners; over the input a
          // move only updates what the pointer hovers.
          .on_mouse_move(pointer([](State& s, const ui::MouseMoveEvent& e, ui::Window& w, Cx& c) {
            on_mouse_move(s, e, w, c);
          }))
          .on_scroll_wheel(pointer([](State& s, const ui::ScrollWheelEvent& e, ui::Window& w, Cx& c) {
            on_scroll_wheel(s, e, w, c);
          }))
          // The owner's space around the text; the text element lays the text out inside it.
          .padding({ui::px(self.padding.top), ui::px(self.padding.right), ui::px(self.padding.bottom),
                    ui::px(self.padding.left)})
          // The document editor fills its owner's area; a one-line field fills its width and takes the text
          // element's height.
          .when(M::kEditor, [](ui::Div&& d) -> ui::Div&& { return std::move(d).size_full(); })
          .when(!M::kEditor, [](ui::Div&& d) -> ui::Div&& { return std::move(d).w(ui::percent(100)); })
          .when(!self.disabled, [&](ui::Div&& d) -> ui::Div&& {
            return std::move(d).cursor(pointer_cursor(self, window, cx));
          });

  // The document editor's scrollbar, a second child holding the input strongly, follows the text element.
  return ui::AnyElement(register_actions(
      element::with_editor_scrollbar<M>(
          std::move(root).child(element::TextElement<M>(self.placeholder, cx.entity())), cx.entity()),
      cx.entity(), cx));
}

// Places the input entity where an owner's view puts it: the framework renders it through `render` when it lays
// the element out, after `prepare(state)` in the same update, and a notify of the input asks for a new frame.
template <kind::InputModeKind M, class Prepare = void (*)(InputBaseState<M>&)>
ui::ViewElement state_view(const ui::Entity<InputBaseState<M>>& input, Prepare prepare = [](InputBaseState<M>&) {}) {
  return ui::ViewElement(input.entity_id(), [input, prepare = std::move(prepare)](ui::Window& window, ui::App& app) {
    return input.update(app, [&](InputBaseState<M>& self, ui::Context<InputBaseState<M>>& cx) {
      prepare(self);
      return render(self, window, cx);
    });
  });
}

}  // namespace base::input::state
