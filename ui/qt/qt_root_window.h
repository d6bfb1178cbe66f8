#pragma once
// A Qt window whose content is a root view. Every frame rebuilds the whole element tree from the view, lays it
// out in the window's size and paints it; a notify of any view drawn asks for the next frame. Pointer events of
// the Qt window reach the tree's hitboxes and listeners, keys go along the focus path, and input-method events
// go to the text-input client the focused element registered.

#include <functional>
#include <memory>

#include "ui/element/view.h"
#include "ui/element/window_renderer.h"
#include "ui/panic.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_window.h"

namespace ui {

// Opens a window of the Qt platform (the App must run on a QtPlatform). `build(window, app)` runs inside the
// window's creation and returns the root view's entity, which lives as long as the window.
template <Render T>
WindowHandle open_qt_root_window(App& app, const WindowOptions& options,
                                 std::function<Entity<T>(Window&, App&)> build) {
  auto* platform = dynamic_cast<QtPlatform*>(&app.platform());
  if (platform == nullptr) panic("a Qt root window needs the App to run on the Qt platform");
  return app.open_window(options, [platform, build = std::move(build)](Window& window, App& app) {
    Entity<T> root = build(window, app);
    auto renderer = std::make_shared<WindowRenderer>(WindowRenderer::for_view(window, platform->text_system(), root));
    attach_qt_window(window, [renderer](Window&, App&) { return renderer->draw(); });
  });
}

}  // namespace ui
