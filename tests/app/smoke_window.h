#pragma once
// The main window of the smoke programs, opened as start-up opens it but with its root view and frames kept, and
// their wait: a check on the UI thread, repeated until it holds or the time a test waits has passed.

#include <QObject>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "src/shell/startup.h"
#include "src/window/keldo_writer.h"
#include "tests/support/wait.h"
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

// Runs `step` on the UI thread every 10 ms until it returns true, or gives up once the time a test waits has
// passed on the wall clock and runs `timed_out`. Either runs once: the timer stops before anything else.
inline void poll(std::function<bool()> step, std::function<void()> timed_out) {
  auto* timer = new QTimer();
  const auto until = std::chrono::steady_clock::now() + test_support::WAIT_LIMIT;
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step), until, timed_out = std::move(timed_out)] {
    const bool late = std::chrono::steady_clock::now() > until;
    if (step()) {
      timer->stop();
      timer->deleteLater();
    } else if (late) {
      timer->stop();
      timer->deleteLater();
      timed_out();
    }
  });
  timer->start(10);
}

}  // namespace smoke
