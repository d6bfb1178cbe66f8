/*
 * Opens a 200 × 100 window, draws the first frame on construction, then lets a test send events
 * and read the scene that results. Whatever a tree builder captures is read again at each render,
 * so a changed test variable shows only once another frame is built.
 */
#pragma once
// A window of the test platform drawing a view whose tree each test supplies, with helpers for pointer events.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/element/div.h"
#include "ui/element/text.h"
#include "ui/element/window_renderer.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace ui::element_test {

const Hsla RED{0, 1, 0.5f, 1};
const Hsla BLUE{0.66f, 1, 0.5f, 1};

// A view whose tree each test supplies; it counts its renders.
struct TestView {
  std::function<AnyElement()> build;
  int renders = 0;
  AnyElement render(Window&, Context<TestView>&) {
    ++renders;
    return build();
  }
};

inline MouseMoveEvent move_to(Point p, std::optional<MouseButton> pressed = std::nullopt) {
  MouseMoveEvent e;
  e.position = p;
  e.pressed_button = pressed;
  return e;
}

inline ScrollWheelEvent wheel(Point p, ScrollDelta::Unit unit, Pixels dy) {
  ScrollWheelEvent e;
  e.position = p;
  e.delta = {unit, {0, dy}};
  return e;
}

// Members are initialised in this order, and each needs the ones before it: the window and the
// root come from cx, the renderer from both.
struct Fixture {
  TestAppContext cx;
  Window& window = cx.open_window([](Window& w, App&) { w.set_viewport_size({200, 100}); });
  Entity<TestView> root;
  WindowRenderer renderer;

  explicit Fixture(std::function<AnyElement()> build)
      : root(cx.app().new_entity<TestView>([&](Context<TestView>&) { return TestView{std::move(build)}; })),
        renderer(WindowRenderer::for_view(window, std::make_shared<MonospaceTextSystem>(), root)) {
    renderer.draw();
  }
  // Draws only if the event left a frame due; after changing its own variables a test calls
  // renderer.draw() instead.
  void event(const WindowEvent& e) {
    cx.simulate_event(window, e);
    renderer.draw_if_needed();
  }
  // Keeps paint order but drops other primitives, so text does not shift the indexes.
  std::vector<Quad> quads() const {
    std::vector<Quad> out;
    for (const auto& entry : renderer.scene().entries())
      if (auto q = std::get_if<Quad>(&entry.primitive)) out.push_back(*q);
    return out;
  }
};

}  // namespace ui::element_test
