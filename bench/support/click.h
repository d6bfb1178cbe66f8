#pragma once
// A writer's click on a control of the last frame, found by its element id: how a benchmark reaches what the views
// keep to themselves.

#include <cstdio>
#include <cstdlib>

#include "ui/element/element_id.h"
#include "ui/element/window_renderer.h"
#include "ui/input_events.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/window.h"

namespace bench_support {

// A left press and release in the middle of the element whose own id is `id`, then all it started settles. A frame
// without the element stops the benchmark: its figures would measure something else.
inline void click(ui::TestAppContext& cx, ui::Window& window, const ui::WindowRenderer& renderer,
                  const ui::ElementId& id) {
  for (const auto& [path, bounds] : renderer.element_bounds()) {
    if (path.back() != id) continue;
    const ui::Point at{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
    cx.simulate_event(window, ui::MouseMoveEvent{at, std::nullopt, {}});
    cx.simulate_event(window, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
    cx.simulate_event(window, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    cx.run_until_parked();
    return;
  }
  std::fprintf(stderr, "the frame has no element \"%s\"\n", id.name.c_str());
  std::abort();
}

}  // namespace bench_support
