#pragma once
// What ties a Qt window to the UI layer's Window: the App, the window's id and the code that draws its frames.

#include <functional>
#include <optional>

#include "ui/scene/scene.h"
#include "ui/window.h"

namespace ui {

// Draws the window's next frame, presents it (Window::present_frame) and returns the scene to paint. Glyph runs
// must be shaped with the platform's text system (QtPlatform::text_system).
using FrameSource = std::function<Scene(Window&, App&)>;

struct QtWindowBinding {
  App* app = nullptr;
  WindowId id;
  FrameSource draw;

  // The bound window while it is open.
  Window* window() const { return app != nullptr ? app->window(id) : nullptr; }
};

}  // namespace ui
