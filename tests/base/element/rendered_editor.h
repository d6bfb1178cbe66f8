#pragma once
// A document editor drawn through its own render, as the root view of a window on the test platform, for tests
// that reach it with keys and pointer events the way a window does.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/input/render/render.h"
#include "tests/support/input_harness.h"
#include "ui/element/window_renderer.h"
#include "ui/text/monospace_text_system.h"

namespace test_support {

using Editor = base::input::state::Editor;
using EditorCx = ui::Context<Editor>;

struct EditorView {
  ui::Entity<Editor> input;
  ui::Subscription redraw_on_notify;
  ui::AnyElement render(ui::Window& window, ui::Context<EditorView>& cx) {
    return input.update(cx.app(), [&](Editor& s, EditorCx& c) { return base::input::state::render(s, window, c); });
  }
};

// `text` in a plain layout in a 400 × 200 window, the caret at `caret`, no undo history, focused and drawn.
struct RenderedEditor : input_test::EditorHarness {
  ui::Entity<EditorView> root = cx.app().new_entity<EditorView>([this](ui::Context<EditorView>& c) {
    auto redraw = c.observe(input, [](EditorView&, auto&, auto& c) { c.notify(); });
    return EditorView{input, std::move(redraw)};
  });
  ui::WindowRenderer renderer;

  RenderedEditor(const std::string& text, std::size_t caret,
                 std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>(10))
      : input_test::EditorHarness(input_test::Start::Bound),
        renderer(ui::WindowRenderer::for_view(window, std::move(text_system), root)) {
    window.set_viewport_size({400, 200});
    window.set_active(true);
    update([](Editor& s, EditorCx&) { s.mode.kind().emplace<base::input::mode::Plain>(); });
    set_text(text, caret);
    draw();
    window.focus(state().focus_handle);
    draw();
  }
  void draw() {
    renderer.draw();
    for (int i = 0; i < 10 && renderer.draw_if_needed(); ++i) {
    }
  }
  // Sends `e` to the window, then draws; true when a listener stopped it.
  bool event(const ui::WindowEvent& e) {
    const bool stopped = cx.simulate_event(window, e);
    draw();
    return stopped;
  }
  void keys(std::string_view k) {
    input_test::EditorHarness::keys(k);
    draw();
  }
  std::size_t caret() { return state().selections.active().head(); }
};

}  // namespace test_support
