#pragma once
// The main window of the smoke programs, opened as start-up opens it but with its root view and frames kept.

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

#include "src/shell/startup.h"
#include "src/window/keldo_writer.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_window.h"
#include "ui/window.h"

namespace smoke {

// The main window as start-up opens it, with the root view and the frame source kept, so that the smoke can reach
// the editing model in the view's settings and find where the last frame drew a button, and the widget that takes
// its keys and clicks (whether or not the window is active yet).
struct MainWindow {
  ui::WindowHandle window;
  std::optional<ui::Entity<window::KeldoWriter>> root;
  std::shared_ptr<ui::WindowRenderer> frames;
  QWidget* canvas = nullptr;

  std::optional<QPointF> centre_of(const ui::ElementId& id) const {
    for (const auto& [path, bounds] : frames->element_bounds()) {
      if (path.back() == id)
        return QPointF(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2);
    }
    return std::nullopt;
  }
};

inline MainWindow open_main_window(ui::App& app) {
  auto& platform = dynamic_cast<ui::QtPlatform&>(app.platform());
  MainWindow opened;
  opened.window = app.open_window(shell::window_options(), [&](ui::Window& window, ui::App& app) {
    opened.root = window::KeldoWriter::create(window, app, platform.text_system()->all_font_names());
    opened.frames = std::make_shared<ui::WindowRenderer>(
        ui::WindowRenderer::for_view(window, platform.text_system(), *opened.root));
    ui::attach_qt_window(window, [frames = opened.frames](ui::Window&, ui::App&) { return frames->draw(); });
    opened.canvas = &dynamic_cast<ui::QtPlatformWindow&>(window.platform_window()).top_level()->canvas();
  });
  return opened;
}

}  // namespace smoke
