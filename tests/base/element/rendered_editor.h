#pragma once
// A document editor drawn through its own render, as the root view of a window on the test platform, for tests
// that reach it with keys and pointer events the way a window does.

#include <memory>
#include <string>
#include <utility>

#include "base/input/base/key_bindings.h"
#include "base/input/base/render.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace test_support {

using Editor = base::input::state::Editor;
using EditorCx = ui::Context<Editor>;

struct EditorView {
  ui::Entity<Editor> input;
  ui::Subscription redraw_on_notify;
  ui::AnyElement render(ui::Window& window, ui::Context<EditorView>& cx) {
    return input.update(cx.app(),
                        [&](Editor& s, EditorCx& c) { return base::input::state::render(s, window, c); });
  }
};

// `text` in a plain layout in a 400 × 200 window, the caret at `caret`, no undo history, focused and drawn.
struct RenderedEditor {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({400, 200}); });
  ui::Entity<Editor> input = Editor::create(window, cx.app());
  ui::Entity<EditorView> root = cx.app().new_entity<EditorView>([this](ui::Context<EditorView>& c) {
    auto redraw = c.observe(input, [](EditorView&, auto&, auto& c) { c.notify(); });
    return EditorView{input, std::move(redraw)};
  });
  ui::WindowRenderer renderer;

  RenderedEditor(const std::string& text, std::size_t caret,
                 std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>(10))
      : renderer(ui::WindowRenderer::for_view(window, std::move(text_system), root)) {
    base::input::state::init(cx.app());
    window.set_active(true);
    update([&](Editor& s, EditorCx& c) {
      s.mode.kind().emplace<base::input::mode::Plain>();
      s.replace_text_in_ranges({{{0, 0}, text}}, window, c);
      s.selections.replace_all({base::input::cursor::Selection{std::nullopt, s.selections.active().id, caret, caret,
                                                               false}});
      s.history.clear();
    });
    draw();
    window.focus(state().focus_handle);
    draw();
  }
  template <class F>
  void update(F&& f) {
    input.update(cx.app(), [&](Editor& s, EditorCx& c) { f(s, c); });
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
    cx.simulate_keystrokes(window, k);
    draw();
  }
  const Editor& state() { return input.read(cx.app()); }
  std::string text() { return state().text.to_string(); }
  std::size_t caret() { return state().selections.active().head(); }
};

}  // namespace test_support
