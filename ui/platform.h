#pragma once
// What a platform provides to the App: the run loop, its dispatcher (work queues and clock), the clipboard,
// URL opening, OS preferences and windows. The Qt platform (ui/qt/) and the headless test platform
// (ui/test_platform/) implement it.
//
// Platforms report events by calling the App and its windows on the UI thread: Window::dispatch_keystroke,
// Window::dispatch_mouse_event, Window::set_active, App::close_window and so on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/clipboard.h"
#include "ui/dispatcher.h"
#include "ui/geometry.h"
#include "ui/keymap.h"
#include "ui/menu.h"
#include "ui/style/style.h"

namespace ui {

enum class WindowAppearance : std::uint8_t { Light = 0, VibrantLight = 1, Dark = 2, VibrantDark = 3 };

struct WindowOptions {
  std::string title;
  Size size{980, 760};
  bool focus = true;
  bool show = true;
};

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;
  // Asks for a new frame to be drawn soon.
  virtual void request_frame() = 0;
  virtual void show_character_palette() = 0;
  virtual void begin_window_drag() = 0;
  virtual void perform_titlebar_double_click() = 0;
  // The pointer's shape over the window from now on.
  virtual void set_cursor_style(CursorStyle style) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual std::shared_ptr<PlatformDispatcher> dispatcher() = 0;
  // Runs the platform's loop, calling `on_launch` once on the UI thread after start-up; returns when the
  // loop ends.
  virtual void run(std::move_only_function<void()> on_launch) = 0;
  virtual void quit() = 0;
  virtual void activate() = 0;

  virtual Clipboard& clipboard() = 0;
  // Hands the URL unchanged to the system's handler (never through a shell).
  virtual void open_url(std::string_view url) = 0;
  // The OS preference for reduced motion.
  virtual bool reduce_motion() const = 0;

  virtual std::unique_ptr<PlatformWindow> open_window(const WindowOptions& options) = 0;
  // Shows `menus`; `keymap` gives each row's shortcut. Chosen rows come back as Window::dispatch_action.
  virtual void set_menus(const std::vector<Menu>& menus, const Keymap& keymap) = 0;
  // A shortcut as this platform writes it for people, as its menus show it; by default the Linux desktops' way.
  virtual std::string shortcut_text(const Keystroke& keystroke) const { return ui::shortcut_text(keystroke); }
};

}  // namespace ui
