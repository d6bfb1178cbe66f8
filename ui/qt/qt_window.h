#pragma once
// The top-level window of the Qt platform: the desktop's own decorations around a menu bar and the canvas. The
// application draws its titlebar row inside the canvas and moves and maximises the window through
// begin_window_drag and perform_titlebar_double_click.

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "ui/platform.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_menu_bar.h"
#include "ui/qt/qt_window_binding.h"

namespace ui {

class QtTopLevel : public QMainWindow {
 public:
  QtTopLevel(const WindowOptions& options, const QtTextSystem& text_system);

  // From now on events go to `window`, whose frames `draw` makes.
  void bind(Window& window, FrameSource draw);
  // Events are dropped from now on.
  void unbind();
  void set_menus(const std::vector<MenuBarMenu>& menus);
  QtCanvas& canvas() { return *canvas_; }

 protected:
  // Closing asks the bound window whether it may close, then the App to close it, which takes this one down.
  void closeEvent(QCloseEvent* event) override;

 private:
  QtWindowBinding binding_;
  QMetaObject::Connection quit_connection_;
  QtCanvas* canvas_;
};

// The PlatformWindow over a QtTopLevel. The top-level goes with a later turn of the loop, since the window may
// be dropped from inside one of its own events.
class QtPlatformWindow : public PlatformWindow {
 public:
  explicit QtPlatformWindow(QtTopLevel* top_level) : top_level_(top_level) {}
  ~QtPlatformWindow() override;

  void request_frame() override;
  // Linux desktops offer no character palette to open.
  void show_character_palette() override {}
  void begin_window_drag() override;
  void perform_titlebar_double_click() override;
  void set_cursor_style(CursorStyle style) override;

  QtTopLevel* top_level() { return top_level_; }

 private:
  QPointer<QtTopLevel> top_level_;
};

// Ties the Qt window under `window` to it; call from the window's build callback. Returns false when the
// window does not belong to the Qt platform.
bool attach_qt_window(Window& window, FrameSource draw);

}  // namespace ui
