#pragma once
// A document editor drawn through its own render on the test platform, with the plain list menu installed, for
// tests that drive its language features by keys and pointer.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/input/lsp/context_menu.h"
#include "base/input/state/actions.h"
#include "tests/base/element/rendered_editor.h"

namespace lsp_test {

struct LanguageEditor : test_support::RenderedEditor {
  std::shared_ptr<base::input::lsp::ListMenu> menu = std::make_shared<base::input::lsp::ListMenu>();

  LanguageEditor(const std::string& text, std::size_t caret,
                 std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>(10))
      : RenderedEditor(text, caret, std::move(text_system)) {
    update([&](test_support::Editor& s, test_support::EditorCx&) { s.extras.context_menu_handler = menu; });
  }
  void wait(int ms) {
    cx.advance_clock(std::chrono::milliseconds(ms));
    cx.run_until_parked();
    draw();
  }
  const base::input::lsp::ContextMenuContent& menu_state() { return state().extras.context_menu; }
  // Where the last frame drew the element whose own id is `id`.
  std::optional<ui::Bounds> bounds_of(const ui::ElementId& id) {
    for (const auto& [path, bounds] : renderer.element_bounds()) {
      if (!path.empty() && path.back() == id) return bounds;
    }
    return std::nullopt;
  }
  // The window point over byte `offset` of the first line, halfway down the line.
  ui::Point point_at(std::size_t offset) {
    const auto& layout = *state().last_layout;
    const ui::Bounds text = *state().last_bounds;
    const auto at = layout.line_and_position_for_offset(offset).point;
    return {text.origin.x + at->x + 1, text.origin.y + at->y + layout.line_height / 2};
  }
  void move_to(ui::Point p, ui::Modifiers modifiers = {}) { event(ui::MouseMoveEvent{p, std::nullopt, modifiers}); }
  void click(ui::Point p, ui::Modifiers modifiers = {}) {
    event(ui::MouseDownEvent{ui::MouseButton::Left, p, modifiers, 1});
    event(ui::MouseUpEvent{ui::MouseButton::Left, p, modifiers, 1});
  }
};

}  // namespace lsp_test
