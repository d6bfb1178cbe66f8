#include "base/input/pointer/pointer_hover.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/input/lsp/features.h"
#include "base/input/pointer/pointer.h"
#include "base/input/state/instantiate_modes.h"

namespace base::input::state {

template <kind::InputModeKind M>
void on_mouse_move(InputBaseState<M>& self, const ui::MouseMoveEvent& move, ui::Window& window,
                   ui::Context<InputBaseState<M>>& cx) {
  if constexpr (M::EDITOR) {
    // The unscrolled box: the text bounds move with the scroll offset and would miss a scrolled view.
    const bool inside = self.last_bounds && self.input_bounds.contains(move.position);
    std::optional<diagnostics::DiagnosticEntry> found;
    if (inside) {
      const std::size_t offset = resolve_mouse_position(self, move.position).offset;
      handle_mouse_move(self, offset, move, window, cx);
      const mode::CodeEditor* editor = self.mode.code_editor();
      if (editor != nullptr && !editor->diagnostics.empty()) found = editor->diagnostics.for_offset(offset);
    } else {
      clear_hover(self, cx);
    }
    if (found) {
      // Moving over the same diagnostic again changes nothing and redraws nothing.
      if (self.hovered_diagnostic && *self.hovered_diagnostic == *found) return;
      self.hovered_diagnostic = std::make_shared<const diagnostics::DiagnosticEntry>(std::move(*found));
      cx.notify();
    } else if (inside && self.hovered_diagnostic) {
      self.hovered_diagnostic.reset();
      cx.notify();
    }
  } else {
    (void)self, (void)move, (void)window, (void)cx;
  }
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(on_mouse_move)

}  // namespace base::input::state
