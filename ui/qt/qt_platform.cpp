/*
 * Ties the Qt application, its event loop and its top-level windows together. Windows are tracked
 * through QPointers, and whatever acts on all of them goes through live_windows, which first drops
 * those already deleted. The menu model is kept so that windows opened after set_menus get the
 * same menus as those already open.
 */
#include "ui/qt/qt_platform.h"

#include "ui/qt/qt_keys.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace ui {

namespace {

std::unique_ptr<QApplication> make_application(int& argc, char** argv) {
  // Null means that an application already exists; the platform then uses it without owning it.
  if (QCoreApplication::instance() != nullptr) return nullptr;
  auto app = std::make_unique<QApplication>(argc, argv);
  // The App decides when the last window closing ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  defer_menu_bar_extension_icon(*app);
  return app;
}

}  // namespace

// The application is the first member, so it exists before the dispatcher's timer is made and is
// destroyed after the other members.
QtPlatform::QtPlatform(int& argc, char** argv)
    : owned_app_(make_application(argc, argv)),
      dispatcher_(std::make_shared<QtDispatcher>()),
      clipboard_(dispatcher_) {}

QtPlatform::~QtPlatform() {
  // Runs before any member is destroyed, so the widgets go while an application owned here still
  // exists.
  for (QtTopLevel* window : live_windows()) delete window;
}

void QtPlatform::run(std::move_only_function<void()> on_launch) {
  // Exiting a loop that has not started has no effect, so a quit() made before run() is remembered
  // in this flag.
  if (quit_requested_) return;
  auto launch = std::make_shared<std::move_only_function<void()>>(std::move(on_launch));
  // Launch waits for the first turn of the loop, so a quit() called from within it does end
  // exec().
  QTimer::singleShot(0, [launch] { (*launch)(); });
  QApplication::exec();
}

void QtPlatform::quit() {
  quit_requested_ = true;
  QCoreApplication::exit(0);
}

void QtPlatform::activate() {
  for (QtTopLevel* window : live_windows()) {
    window->raise();
    window->activateWindow();
  }
}

void QtPlatform::open_url(std::string_view url) {
  QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  // Text without a scheme, such as "docs/page", can parse as a valid relative URL, hence the
  // second test.
  if (!parsed.isValid() || parsed.scheme().isEmpty()) return;
  QDesktopServices::openUrl(parsed);
}

std::unique_ptr<PlatformWindow> QtPlatform::open_window(const WindowOptions& options) {
  auto* window = new QtTopLevel(options, *text_system_);
  window->set_menus(menus_);
  if (options.show) window->show();
  if (options.focus) {
    window->raise();
    window->activateWindow();
  }
  windows_.emplace_back(window);
  return std::make_unique<QtPlatformWindow>(window);
}

void QtPlatform::set_menus(const std::vector<Menu>& menus, const Keymap& keymap) {
  menus_ = menu_bar_model(menus, keymap);
  for (QtTopLevel* window : live_windows()) window->set_menus(menus_);
}

std::string QtPlatform::shortcut_text(const Keystroke& keystroke) const {
  return qt_shortcut_text(keystroke).toStdString();
}

std::vector<QtTopLevel*> QtPlatform::live_windows() {
  std::erase_if(windows_, [](const QPointer<QtTopLevel>& window) { return window.isNull(); });
  std::vector<QtTopLevel*> out;
  for (const auto& window : windows_) out.push_back(window.data());
  return out;
}

}  // namespace ui
