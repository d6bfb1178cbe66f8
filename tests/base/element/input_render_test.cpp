// The editor drawn through its own render answers keys and the pointer: its root carries the key context, the
// focus and the listeners, so bound keystrokes and clicks reach the handlers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base/input/base/key_bindings.h"
#include "base/input/base/render.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace {

using Editor = base::input::state::Editor;
using EditorCx = ui::Context<Editor>;

struct EditorView {
  ui::Entity<Editor> input;
  ui::Subscription redraw_on_notify;
  ui::AnyElement render(ui::Window& window, ui::Context<EditorView>& cx) {
    return input.update(cx.app(), [&](Editor& s, EditorCx& c) { return base::input::state::render(s, window, c); });
  }
};

struct RenderedEditor {
  ui::TestAppContext cx;
  ui::Window& window = cx.open_window([](ui::Window& w, ui::App&) { w.set_viewport_size({400, 200}); });
  ui::Entity<Editor> input = Editor::create(window, cx.app());
  ui::Entity<EditorView> root = cx.app().new_entity<EditorView>([this](ui::Context<EditorView>& c) {
    auto redraw = c.observe(input, [](EditorView&, auto&, auto& c) { c.notify(); });
    return EditorView{input, std::move(redraw)};
  });
  ui::WindowRenderer renderer =
      ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(10), root);

  RenderedEditor() {
    base::input::state::init(cx.app());
    window.set_active(true);
    input.update(cx.app(), [this](Editor& s, EditorCx& c) {
      s.mode.kind().emplace<base::input::mode::Plain>();
      s.replace_text_in_ranges({{{0, 0}, "ab\ncd"}}, window, c);
      s.history.clear();
    });
    draw();
    window.focus(input.read(cx.app()).focus_handle);
    draw();
  }
  void draw() {
    renderer.draw();
    while (renderer.draw_if_needed()) {
    }
  }
  void keys(std::string_view k) {
    cx.simulate_keystrokes(window, k);
    draw();
  }
  std::string text() { return input.read(cx.app()).text.to_string(); }
  std::size_t caret() { return input.read(cx.app()).selections.active().head(); }
};

}  // namespace

TEST(InputRender, BoundKeysReachTheEditorThroughItsRoot) {
  RenderedEditor e;
  e.keys("backspace");
  EXPECT_EQ(e.text(), "ab\nc");
  e.keys("left enter");
  EXPECT_EQ(e.text(), "ab\n\nc");
  EXPECT_EQ(e.caret(), 4u);
  e.keys("cmd-z");
  EXPECT_EQ(e.text(), "ab\nc");
}

TEST(InputRender, AClickPlacesTheCaretUnderThePointer) {
  RenderedEditor e;
  const Editor& state = e.input.read(e.cx.app());
  ASSERT_TRUE(state.last_layout.has_value()) << "the render's text element painted the editor";
  const ui::Point first_line{state.input_bounds.origin.x + 1, state.input_bounds.origin.y + 1};
  e.cx.simulate_event(e.window, ui::MouseDownEvent{ui::MouseButton::Left, first_line, {}, 1});
  e.cx.simulate_event(e.window, ui::MouseUpEvent{ui::MouseButton::Left, first_line, {}, 1});
  EXPECT_EQ(e.caret(), 0u);
}
