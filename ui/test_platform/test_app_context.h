#pragma once
// A headless App for tests, with the controls the test platform offers:
//
//   ui::TestAppContext cx;
//   auto window = cx.open_window();
//   cx.simulate_keystrokes(window, "cmd-a shift-left");
//   cx.advance_clock(std::chrono::milliseconds(500));   // due timers fire in order
//   cx.run_until_parked();                               // all pending foreground and background work

#include <memory>
#include <string_view>

#include "ui/test_platform/test_platform.h"
#include "ui/ui.h"

namespace ui {

class TestAppContext {
 public:
  TestAppContext();
  ~TestAppContext();

  App& app() { return *app_; }
  TestPlatform& platform() { return *platform_; }
  TestClipboard& clipboard() { return platform_->test_clipboard(); }

  void run_until_parked() { platform_->test_dispatcher().run_until_parked(); }
  // The foreground work queued so far, without what it queues or any background work (TestDispatcher).
  void run_foreground_turn() { platform_->test_dispatcher().run_foreground_turn(); }
  void advance_clock(Duration by) { platform_->test_dispatcher().advance_clock(by); }

  // Opens a window; `build(window, app)` sets it up (for example draws a first frame).
  Window& open_window(std::function<void(Window&, App&)> build = nullptr);

  // Dispatches each space-separated key string in turn, then runs the pending work. Aborts on a bad string.
  void simulate_keystrokes(Window& window, std::string_view keystrokes);
  // Types `text` through the window's current text-input client, as an input method commits it.
  void simulate_input(Window& window, std::string_view text);
  // Dispatches a pointer or modifier event, then runs the pending work.
  bool simulate_event(Window& window, const WindowEvent& event);

 private:
  std::shared_ptr<TestPlatform> platform_;
  std::unique_ptr<App> app_;
};

}  // namespace ui
