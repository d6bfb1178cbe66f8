#pragma once
// The widget a window's frames are painted on. It draws a new frame when the window asks for one (no sooner
// than the minimum frame interval after the last), and hands keyboard, pointer, input-method, activation and
// appearance events to the bound Window.

#include <QTimer>
#include <QWidget>
#include <chrono>

#include "ui/qt/qt_pointer.h"
#include "ui/qt/qt_window_binding.h"
#include "ui/qt/scene_painter.h"

namespace ui {

inline constexpr Duration MIN_FRAME_INTERVAL = std::chrono::nanoseconds(33'333'000);

class QtCanvas : public QWidget {
 public:
  QtCanvas(const QtWindowBinding& binding, const QtTextSystem& text_system, QWidget* parent);

  // Paints a new frame once the minimum frame interval since the last one has passed.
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
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  // Tab is a key for the window, not a move between widgets.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // f(InputHandler&, Window&, App&) inside an App update, when the focused element takes text input.
  template <class F>
  void with_input_handler(F&& f) const;
  void dispatch(const WindowEvent& event);

  const QtWindowBinding& binding_;
  ScenePainter painter_;
  Scene frame_;
  QTimer frame_timer_;
  Instant last_frame_{};
  ClickCounter clicks_;
  int click_count_ = 1;
};

}  // namespace ui
