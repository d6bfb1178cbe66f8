#include "base/input/render/render.h"

#include <utility>

#include "base/input/dispatch/input_dispatch.h"
#include "base/input/element/editor_scrollbar.h"
#include "base/input/element/text_element.h"
#include "base/input/lsp/overlays.h"
#include "base/input/pointer/pointer.h"
#include "base/input/pointer/pointer_hover.h"
#include "base/input/state/instantiate_modes.h"
#include "base/theme/theme.h"
#include "ui/element/div.h"

namespace base::input::state {

highlighting::ThemeColors theme_colors(const theme::Theme& kit) {
  // Token numbers 1, 9, 2, 14 and 10: the foreground, the faint text, the panel, the line and the tint.
  const theme_tokens::ColorTokens& c = kit.tokens.colors;
  return {c.text, c.faint_text, c.panel, c.line, c.tint};
}

template <kind::InputModeKind M>
ui::Div&& register_actions(ui::Div&& root, const ui::Entity<InputBaseState<M>>&, ui::Context<InputBaseState<M>>&) {
  if constexpr (M::EDITOR) return std::move(root).key_context("Input mode=editor");
  return std::move(root);
}

template <kind::InputModeKind M>
ui::CursorStyle pointer_cursor(const InputBaseState<M>&, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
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
  // A highlighter new to the editor reads the whole text once; after that it hears of every edit.
  if constexpr (M::EDITOR) self.mode.refresh_highlighter(self.display_map, self.text, window, cx.app());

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
          .on_mouse_down(ui::MouseButton::Middle, down)
          .on_mouse_up(ui::MouseButton::Left, up)
          .on_mouse_up(ui::MouseButton::Right, up)
          // Drags and releases anywhere in the window are the text element's window listeners; over the input a
          // move only updates what the pointer hovers.
          .on_mouse_move(
              pointer([](State& s, const ui::MouseMoveEvent& e, ui::Window& w, Cx& c) { on_mouse_move(s, e, w, c); }))
          .on_scroll_wheel(pointer(
              [](State& s, const ui::ScrollWheelEvent& e, ui::Window& w, Cx& c) { on_scroll_wheel(s, e, w, c); }))
          // The owner's space around the text; the text element lays the text out inside it.
          .padding({ui::px(self.padding.top), ui::px(self.padding.right), ui::px(self.padding.bottom),
                    ui::px(self.padding.left)})
          // The document editor fills its owner's area; a one-line field fills its width and takes the text
          // element's height.
          .when(M::EDITOR, [](ui::Div&& d) -> ui::Div&& { return std::move(d).size_full(); })
          // A plain field's text that runs past its width scrolls under its edges, clipped there. Its line sits in
          // the middle of a box its owner makes taller, which the field fills, so a press anywhere in it is the
          // field's.
          .when(!M::EDITOR,
                [](ui::Div&& d) -> ui::Div&& {
                  return std::move(d).w(ui::percent(100)).items(ui::AlignItems::Center).overflow_hidden();
                })
          .when(!self.disabled,
                [&](ui::Div&& d) -> ui::Div&& { return std::move(d).cursor(pointer_cursor(self, window, cx)); });

  // The open menu and the hover popover lie above everything.
  if constexpr (M::EDITOR) (void)std::move(root).children(lsp::language_overlays(self, window, cx));
  // The document editor's scrollbar, a second child holding the input strongly, follows the text element.
  return ui::AnyElement(
      register_actions(element::with_editor_scrollbar<M>(
                           std::move(root).child(element::TextElement<M>(self.placeholder, cx.entity())), cx.entity()),
                       cx.entity(), cx));
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(register_actions)
KELDO_INSTANTIATE_FOR_INPUT_MODES(pointer_cursor)
KELDO_INSTANTIATE_FOR_INPUT_MODES(render)

}  // namespace base::input::state
