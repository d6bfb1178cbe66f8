#pragma once
// The widget a window's frames are painted on. It draws a new frame as soon as the window asks for one, at most
// once per refresh of the screen it is on, and repaints only what differs from the frame before (a resize, a
// scroll or a new theme repaints everything). It hands keyboard, pointer (and the pointer leaving), input-method,
// activation and appearance events to the bound Window.

#include <QTimer>
#include <QWidget>
#include <chrono>

#include "ui/qt/qt_pointer.h"
#include "ui/qt/qt_window_binding.h"
#include "ui/qt/scene_painter.h"

namespace ui {

class QtCanvas : public QWidget {
 public:
  QtCanvas(const QtWindowBinding& binding, const QtTextSystem& text_system, QWidget* parent);

  // Draws a new frame now, or once a refresh of the screen has passed since the last one.
  void schedule_frame();
  // Tells the bound window its size, scale, appearance and activation.
  void sync_window_state();
  // The frame last painted.
  const Scene& frame() const { return frame_; }
  // Runs the accessibility click of node `index` of that frame's accessibility tree, inside an App update.
  void accessibility_click(std::size_t index);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The pointer came into the window (told as a move to where it is) or left it (whatever it hovered is hovered no
  // more).
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  // Tab is a key for the window, not a move between widgets.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // f(InputHandler&, Window&, App&) inside an App update, when the focused element takes text input.
  template <class F>
  void with_input_handler(F&& f) const;
  void dispatch(const WindowEvent& event);
  // Draws the window's next frame if it asked for one; returns the region that changed.
  QRegion draw_frame();
  // One refresh of the screen the window is on.
  Duration refresh_interval() const;

  const QtWindowBinding& binding_;
  ScenePainter painter_;
  Scene frame_;
  QColor background_;
  QTimer frame_timer_;
  Instant last_frame_{};
  ClickCounter clicks_;
  int click_count_ = 1;
};

}  // namespace ui
