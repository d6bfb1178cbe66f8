#include "ui/qt/qt_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

// Below this the layout stops being usable: the titlebar's buttons and a line of text need the room.
constexpr int MINIMUM_WIDTH = 480;
constexpr int MINIMUM_HEIGHT = 360;

}  // namespace

QtTopLevel::QtTopLevel(const WindowOptions& options, const QtTextSystem& text_system)
    : canvas_(new QtCanvas(binding_, text_system, this)) {
  setWindowTitle(QString::fromStdString(options.title));
  setCentralWidget(canvas_);
  // Sizes are in device-independent pixels, so at a scale factor of 2 the screen is half as wide: the window
  // then shrinks to fit it, its decorations included as far as they are known before it shows.
  QSize size(static_cast<int>(options.size.width), static_cast<int>(options.size.height));
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr)
    size = size.boundedTo(screen->availableGeometry().size() - (frameGeometry().size() - this->size()));
  setMinimumSize(QSize(MINIMUM_WIDTH, MINIMUM_HEIGHT).boundedTo(size));
  resize(size);
  if (screen != nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  canvas_->setFocus();
}

void QtTopLevel::bind(Window& window, FrameSource draw) {
  binding_ = QtWindowBinding{&window.app(), window.id(), std::move(draw)};
  // However the loop ends (the desktop session too), the quit hooks run once.
  App* app = &window.app();
  disconnect(quit_connection_);
  quit_connection_ =
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [app] { app->quit(); });
  canvas_->sync_window_state();
}

void QtTopLevel::unbind() {
  disconnect(quit_connection_);
  binding_ = {};
}

void QtTopLevel::set_menus(const std::vector<MenuBarMenu>& menus) {
  fill_menu_bar(*menuBar(), menus, [this](const Action& action) {
    if (Window* window = binding_.window()) window->dispatch_action(action);
  });
}

void QtTopLevel::closeEvent(QCloseEvent* event) {
  if (binding_.window() == nullptr) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  // The application may keep the window open, for instance to ask first.
  if (!binding_.window()->should_close()) return;
  binding_.app->close_window(binding_.id);
}

QtPlatformWindow::~QtPlatformWindow() {
  if (!top_level_) return;
  top_level_->unbind();
  top_level_->hide();
  top_level_->deleteLater();
}

void QtPlatformWindow::request_frame() {
  if (top_level_) top_level_->canvas().schedule_frame();
}

void QtPlatformWindow::begin_window_drag() {
  if (top_level_ && top_level_->windowHandle()) top_level_->windowHandle()->startSystemMove();
}

void QtPlatformWindow::perform_titlebar_double_click() {
  if (!top_level_) return;
  if (top_level_->isMaximized()) {
    top_level_->showNormal();
  } else {
    top_level_->showMaximized();
  }
}

void QtPlatformWindow::set_cursor_style(CursorStyle style) {
  if (top_level_) top_level_->canvas().setCursor(cursor_shape(style));
}

bool attach_qt_window(Window& window, FrameSource draw) {
  auto* platform_window = dynamic_cast<QtPlatformWindow*>(&window.platform_window());
  if (platform_window == nullptr || platform_window->top_level() == nullptr) return false;
  platform_window->top_level()->bind(window, std::move(draw));
  return true;
}

}  // namespace ui
