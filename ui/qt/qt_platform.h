#pragma once
// The desktop platform on Qt Widgets: the QApplication loop, its dispatcher, the system clipboard, URL opening
// through QDesktopServices, and top-level windows with the application menu.
//
// A window's content comes from its frame source: the application attaches one in the window's build callback
// (attach_qt_window in qt_window.h).

#include <QApplication>
#include <QPointer>
#include <memory>
#include <vector>

#include "ui/platform.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_dispatcher.h"
#include "ui/qt/qt_menu_bar.h"
#include "ui/qt/qt_text_system.h"
#include "ui/qt/qt_window.h"

namespace ui {

class QtPlatform : public Platform {
 public:
  // Creates the QApplication unless one exists; `argc` and `argv` must outlive the platform.
  QtPlatform(int& argc, char** argv);
  ~QtPlatform() override;

  std::shared_ptr<PlatformDispatcher> dispatcher() override { return dispatcher_; }
  void run(std::move_only_function<void()> on_launch) override;
  void quit() override;
  void activate() override;
  Clipboard& clipboard() override { return clipboard_; }
  // Opens a well-formed URL with the desktop's handler; anything else is refused.
  void open_url(std::string_view url) override;
  // Qt reports no reduced-motion preference on Linux.
  bool reduce_motion() const override { return false; }
  std::unique_ptr<PlatformWindow> open_window(const WindowOptions& options) override;
  void set_menus(const std::vector<Menu>& menus, const Keymap& keymap) override;
  // Qt's own text, the one the menus show.
  std::string shortcut_text(const Keystroke& keystroke) const override;

  // The text system frames must be shaped with, so that the windows can paint them.
  const std::shared_ptr<QtTextSystem>& text_system() const { return text_system_; }

 private:
  std::vector<QtTopLevel*> live_windows();

  std::unique_ptr<QApplication> owned_app_;
  std::shared_ptr<QtDispatcher> dispatcher_;
  QtClipboard clipboard_;
  std::shared_ptr<QtTextSystem> text_system_ = std::make_shared<QtTextSystem>();
  std::vector<MenuBarMenu> menus_;
  std::vector<QPointer<QtTopLevel>> windows_;
  bool quit_requested_ = false;
};

}  // namespace ui
